/*
 * Builds a game package in memory. Names, imports and exports are gathered first; Build then lays
 * out the header, name table, imports, each export's data and the export table, calling each data
 * maker with the file offset where its bytes will start, and patches the header's counts and
 * offsets last. MakeMapPackage uses the writer to assemble a small map, numbering its exports by
 * the order it adds them.
 */
#include "mapinfo/PackageWriter.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace mapinfo {
namespace {

// Little-endian: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PatchU32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The info byte's size code for a payload size, and the explicit size.
std::string Tag(int32_t name, uint8_t type, size_t size) {
  std::string out = EncodeCompact(name);
  // An int property's tag, for instance, is its name index then type 2 with 0x20 for four bytes:
  // 0x22.
  switch (size) {
    case 1: out += static_cast<char>(type); break;
    case 2: out += static_cast<char>(type | 0x10); break;
    case 4: out += static_cast<char>(type | 0x20); break;
    case 12: out += static_cast<char>(type | 0x30); break;
    case 16: out += static_cast<char>(type | 0x40); break;
    default:
      out += static_cast<char>(type | 0x50);
      out += static_cast<char>(size);
      break;
  }
  return out;
}

}  // namespace

// The first byte holds the sign (0x80), a continuation flag (0x40) and the low six bits; up to
// three more bytes carry seven bits each, and a fifth whatever remains. 100 becomes 0x64 0x01; -1
// becomes 0x81.
std::string EncodeCompact(int32_t value) {
  std::string out;
  uint32_t magnitude = value < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(value)) : static_cast<uint32_t>(value);
  uint8_t first = (value < 0 ? 0x80 : 0) | (magnitude & 0x3F);
  magnitude >>= 6;
  if (magnitude) first |= 0x40;
  out += static_cast<char>(first);
  for (int i = 0; magnitude && i < 3; ++i) {
    uint8_t b = magnitude & 0x7F;
    magnitude >>= 7;
    if (magnitude) b |= 0x80;
    out += static_cast<char>(b);
  }
  if (magnitude) out += static_cast<char>(magnitude & 0xFF);
  return out;
}

// The length counts the terminating zero: "abc" becomes 04 'a' 'b' 'c' 00.
std::string EncodeString(const std::string& text) {
  return EncodeCompact(static_cast<int32_t>(text.size() + 1)) + text + '\0';
}

// Exact, case-sensitive match: a name added twice keeps its first index.
int32_t PackageWriter::Name(const std::string& name) {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int32_t>(i);
  names_.push_back(name);
  return static_cast<int32_t>(names_.size() - 1);
}

// Every call adds a new entry, even a repeated one; the result is its reference, -1 for the first
// import, -2 for the second.
int32_t PackageWriter::Import(const std::string& classPackage, const std::string& className, int32_t outer,
                              const std::string& objectName) {
  // Names are added in the order they appear in the entry.
  std::string e = EncodeCompact(Name(classPackage));
  e += EncodeCompact(Name(className));
  PutU32(e, static_cast<uint32_t>(outer));
  e += EncodeCompact(Name(objectName));
  imports_.push_back(e);
  return -static_cast<int32_t>(imports_.size());
}

// The data is made later, in Build; the result is the export's reference, 1 for the first.
int32_t PackageWriter::Export(int32_t classRef, const std::string& name, DataMaker data, uint32_t flags,
                              int32_t outer) {
  exports_.push_back({classRef, outer, Name(name), flags, std::move(data)});
  return static_cast<int32_t>(exports_.size());
}

std::string PackageWriter::IntProperty(const std::string& name, int32_t value) {
  std::string out = Tag(Name(name), 2, 4);
  PutU32(out, static_cast<uint32_t>(value));
  return out;
}

std::string PackageWriter::ByteProperty(const std::string& name, uint8_t value) {
  return Tag(Name(name), 1, 1) + static_cast<char>(value);
}

std::string PackageWriter::StrProperty(const std::string& name, const std::string& value) {
  // Strings always carry an explicit size, as the games write them.
  const std::string payload = EncodeString(value);
  std::string out = EncodeCompact(Name(name));
  // Under 256 bytes the info byte 13|0x50 is followed by one size byte; from 256 on, 13|0x60 by
  // two, low byte first.
  if (payload.size() < 256) {
    out += static_cast<char>(13 | 0x50);
    out += static_cast<char>(payload.size());
  } else {
    out += static_cast<char>(13 | 0x60);
    out += static_cast<char>(payload.size() & 0xFF);
    out += static_cast<char>(payload.size() >> 8);
  }
  return out + payload;
}

std::string PackageWriter::ObjectProperty(const std::string& name, int32_t ref) {
  // A compact reference takes one to five bytes, so the tag's size follows the payload: reference
  // 2 takes one byte.
  const std::string payload = EncodeCompact(ref);
  return Tag(Name(name), 5, payload.size()) + payload;
}

std::string PackageWriter::Build(Layout* layout) {
  Name("None");
  std::string out;
  PutU32(out, 0x9E2A83C1);
  out += static_cast<char>(version_ & 0xFF);
  out += static_cast<char>(version_ >> 8);
  out += std::string(2, '\0');  // licensee
  PutU32(out, 1);               // flags: may be downloaded
  // The six words of counts and offsets are patched at this position once the tables are placed.
  const size_t counts = out.size();
  out += std::string(24, '\0');  // counts and offsets, patched below
  if (version_ >= 68) {
    std::string guid = guid_;
    // The GUID is taken as 16 raw bytes, padded with zeros or cut to fit.
    guid.resize(16, '\0');
    out += guid;
    // One generation of eight zero bytes, which the reader skips as generations times 8.
    PutU32(out, 1);  // one generation
    out += std::string(8, '\0');
  } else {
    out += std::string(8, '\0');  // no heritage table
  }
  Layout l;
  l.nameOffset = out.size();
  for (const std::string& n : names_) {
    // From version 64 names are length-prefixed, as Package reads them; older ones end with a zero
    // only.
    out += version_ >= 64 ? EncodeString(n) : n + '\0';
    PutU32(out, 0x00070010);
  }
  l.importOffset = out.size();
  for (const std::string& i : imports_) out += i;
  std::vector<std::string> data;
  // Export data comes before the export table, so each maker learns its own offset and can embed
  // absolute positions.
  for (const ExportSpec& e : exports_) {
    l.dataOffsets.push_back(out.size());
    data.push_back(e.data(out.size()));
    out += data.back();
  }
  l.exportTableOffset = out.size();
  for (size_t i = 0; i < exports_.size(); ++i) {
    const ExportSpec& e = exports_[i];
    out += EncodeCompact(e.classRef) + EncodeCompact(0);
    PutU32(out, static_cast<uint32_t>(e.outer));
    out += EncodeCompact(e.name);
    PutU32(out, e.flags);
    out += EncodeCompact(static_cast<int32_t>(data[i].size()));
    // The offset is written only for non-empty data, matching the reader, which reads it only when
    // the size is above zero.
    if (!data[i].empty()) out += EncodeCompact(static_cast<int32_t>(l.dataOffsets[i]));
  }
  // Patched in the order the header reads them: names, exports, imports, each count before its
  // offset.
  PatchU32(out, counts, static_cast<uint32_t>(names_.size()));
  PatchU32(out, counts + 4, static_cast<uint32_t>(l.nameOffset));
  PatchU32(out, counts + 8, static_cast<uint32_t>(exports_.size()));
  PatchU32(out, counts + 12, static_cast<uint32_t>(l.exportTableOffset));
  PatchU32(out, counts + 16, static_cast<uint32_t>(imports_.size()));
  PatchU32(out, counts + 20, static_cast<uint32_t>(l.importOffset));
  if (layout) *layout = l;
  return out;
}

std::string MakeMapPackage(const MapPackagePlan& plan, PackageWriter::Layout* layout) {
  PackageWriter w(plan.version);
  w.Guid(plan.guid);
  const bool second = plan.version >= 100;
  // These imports take references -1 to -4, the engine package being the outer of the three
  // classes.
  const int32_t engine = w.Import("Core", "Package", 0, "Engine");
  const int32_t levelInfoClass = w.Import("Core", "Class", engine, "LevelInfo");
  const int32_t textureClass = w.Import("Core", "Class", engine, "Texture");
  const int32_t paletteClass = w.Import("Core", "Class", engine, "Palette");
  // Format 0xFF means no screenshot; format 0 is palettized and gets a Palette export instead of a
  // Format property.
  const bool shot = plan.screenshotFormat != 0xFF;
  const bool p8 = plan.screenshotFormat == 0;
  const int32_t size = plan.screenshotSize;

  // Level information first: export 1; the screenshot export 2; the
  // palette export 3.
  std::string info = w.StrProperty("Title", plan.title) + w.StrProperty("Author", plan.author);
  if (second)
    info +=
        w.IntProperty("IdealPlayerCountMin", plan.playersMin) + w.IntProperty("IdealPlayerCountMax", plan.playersMax);
  else
    info += w.StrProperty("IdealPlayerCount", std::to_string(plan.playersMin) + "-" + std::to_string(plan.playersMax));
  // Reference 2 relies on the screenshot being the second export added.
  if (shot) info += w.ObjectProperty("Screenshot", 2);
  if (second && !plan.song.empty()) info += w.StrProperty("Song", plan.song);
  info += w.None();
  // Each package and group imported once, as the editor saves them.
  std::vector<std::pair<std::string, int32_t>> outers;
  // Keyed by dotted path, so a group is told apart from a package of the same name and each is
  // imported once.
  auto outerOf = [&](const std::string& path, int32_t parent, const std::string& name) {
    for (const auto& o : outers)
      if (o.first == path) return o.second;
    const int32_t ref = w.Import("Core", "Package", parent, name);
    outers.emplace_back(path, ref);
    return ref;
  };
  for (const MapPackagePlan::Need& n : plan.needs) {
    int32_t outer = outerOf(n.package, 0, n.package);
    if (!n.group.empty()) outer = outerOf(n.package + "." + n.group, outer, n.group);
    // The object's class package is always written as "Engine", its class as the need's kind.
    w.Import("Engine", n.kind, outer, n.object);
  }
  w.Export(levelInfoClass, "LevelInfo0", [info](uint64_t) { return info; });

  if (shot) {
    std::string props;
    if (!p8) props += w.ByteProperty("Format", plan.screenshotFormat);
    if (p8) props += w.ObjectProperty("Palette", 3);
    const int32_t height = plan.screenshotHeight > 0 ? plan.screenshotHeight : size;
    props += w.IntProperty("USize", size) + w.IntProperty("VSize", height) + w.None();
    // Palettized pixels take a byte each; otherwise each 4x4 block takes eight bytes, so a
    // 10-pixel width is three blocks across.
    auto pixelsOf = [&plan, p8](int width, int high) {
      std::string pixels;
      if (p8) {
        for (int y = 0; y < high; ++y)
          for (int x = 0; x < width; ++x) pixels += static_cast<char>(plan.gradient ? x * 256 / width : (x + y) % 4);
        return pixels;
      }
      const int across = (width + 3) / 4, down = (high + 3) / 4;
      for (int b = 0; b < across * down; ++b) {
        // Pure red, or a gradient of red across and green down.
        const int red = plan.gradient ? (b % across) * 31 / std::max(1, across - 1) : 31;
        const int green = plan.gradient ? (b / across) * 63 / std::max(1, down - 1) : 0;
        const uint16_t colour = static_cast<uint16_t>(red << 11 | green << 5 | (plan.gradient ? 12 : 0));
        pixels += static_cast<char>(colour & 0xFF);
        pixels += static_cast<char>(colour >> 8);
        pixels += std::string("\x1F\x00\x00\x00\x00\x00", 6);
      }
      return pixels;
    };
    struct MipData {
      int32_t width, height;
      std::string pixels;
    };
    std::vector<MipData> mips;
    // Each mip halves both sides, never below 1: 256x128 with three mips gives 256x128, 128x64 and
    // 64x32.
    for (int32_t i = 0, wide = size, high = height; i < std::max(1, plan.screenshotMips); ++i) {
      mips.push_back({wide, high, pixelsOf(wide, high)});
      wide = std::max(1, wide / 2);
      high = std::max(1, high / 2);
    }
    const uint16_t version = plan.version;
    w.Export(
        textureClass, "Screenshot",
        [props, mips, version](uint64_t offset) {
          std::string d = props + EncodeCompact(static_cast<int32_t>(mips.size()));
          for (const MipData& mip : mips) {
            const std::string sizeBytes = EncodeCompact(static_cast<int32_t>(mip.pixels.size()));
            // From version 62 on each mip starts with the absolute offset just past its pixels,
            // counting this word and the size's compact bytes.
            if (version > 61)
              PutU32(d, static_cast<uint32_t>(offset + d.size() + 4 + sizeBytes.size() + mip.pixels.size()));
            d += sizeBytes + mip.pixels;
            PutU32(d, static_cast<uint32_t>(mip.width));
            PutU32(d, static_cast<uint32_t>(mip.height));
            // The bits needed to cover each side, rounded up: 256 gives 8, 100 gives 7.
            for (int32_t side : {mip.width, mip.height}) {
              int bits = 0;
              while ((1 << bits) < side) ++bits;
              d += static_cast<char>(bits);
            }
          }
          return d;
        },
        0x00070004);
    if (p8) {
      std::string palette = w.None() + EncodeCompact(256);
      for (int i = 0; i < 256; ++i) palette += {static_cast<char>(i), static_cast<char>(255 - i), '\0', '\xFF'};
      w.Export(paletteClass, "Palette0", [palette](uint64_t) { return palette; });
    }
  }
  if (plan.fillerBytes) {
    // The bulk of a real map: its geometry and actors, which the reader
    // never touches.
    const int32_t modelClass = w.Import("Core", "Class", engine, "Model");
    const uint64_t filler = plan.fillerBytes;
    // Added last so that the screenshot and palette keep references 2 and 3.
    w.Export(modelClass, "Model0", [filler](uint64_t) { return std::string(filler, '\x11'); });
  }
  return w.Build(layout);
}

}  // namespace mapinfo
