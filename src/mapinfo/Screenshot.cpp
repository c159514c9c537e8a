#include "mapinfo/Screenshot.h"

#include <set>

#include "mapinfo/Properties.h"
#include "mapinfo/TextureFormats.h"

namespace mapinfo {
namespace {

// No screenshot is anywhere near this large; a larger claim is damage.
constexpr int kLargestSide = 4096;
constexpr int32_t kMostMips = 32;
constexpr int32_t kMostPaletteColours = 256;
// Materials lead to materials; a damaged package can make them loop.
constexpr int kDeepestMaterial = 8;

struct Mip {
  uint64_t offset = 0;
  int32_t size = 0;
  int32_t width = 0, height = 0;
};

Palette ReadPalette(const Package& package, int32_t ref) {
  const ExportEntry* e = package.Export(ref);
  if (!e || !NameIs(package.ClassOf(*e), "Palette")) return {};
  Cursor c = package.Data(*e);
  PropertyList::OfObject(package, *e, c);
  const int32_t count = c.Compact();
  if (count < 0 || count > kMostPaletteColours || static_cast<uint64_t>(count) * 4 > c.Left())
    throw PackageError("damaged palette");
  Palette palette(static_cast<size_t>(count));
  for (auto& colour : palette)
    for (uint8_t& channel : colour) channel = c.U8();
  return palette;
}

Screenshot Resolve(const Package& package, int32_t ref, int widest, int depth, std::set<int32_t>& seen) {
  const ExportEntry* e = package.Export(ref);
  if (!e || depth > kDeepestMaterial || !seen.insert(ref).second) return {};
  const std::string cls = package.ClassOf(*e);
  if (NameIs(cls, "Texture")) return DecodeTexture(package, *e, widest);
  Cursor c = package.Data(*e);
  const PropertyList props = PropertyList::OfObject(package, *e, c);
  if (NameIs(cls, "MaterialSequence")) {
    // The first item of the sequence: a count, then each item's own list.
    const Property* items = props.Find("SequenceItems");
    if (!items) return {};
    Cursor list = props.Payload(*items);
    if (list.Compact() <= 0) return {};
    const PropertyList first(package, list);
    return Resolve(package, first.Object("Material"), widest, depth + 1, seen);
  }
  for (const char* next : {"FallbackMaterial", "Material", "Diffuse"}) {
    Screenshot shot = Resolve(package, props.Object(next), widest, depth + 1, seen);
    if (!shot.image.Empty()) return shot;
  }
  return {};
}

}  // namespace

Screenshot DecodeTexture(const Package& package, const ExportEntry& texture, int widest) {
  Cursor c = package.Data(texture);
  const PropertyList props = PropertyList::OfObject(package, texture, c);
  const uint8_t format = props.Byte("Format").value_or(0);

  const int32_t count = c.Compact();
  if (count < 0 || count > kMostMips) throw PackageError("damaged texture");
  std::vector<Mip> mips;
  for (int32_t i = 0; i < count; ++i) {
    Mip m;
    if (package.Version() > 61) c.I32();  // where the mip ends: computed below instead
    m.size = c.Compact();
    if (m.size < 0 || static_cast<uint64_t>(m.size) > c.Left()) throw PackageError("mip beyond its texture");
    m.offset = c.Pos();
    c.Skip(static_cast<uint64_t>(m.size));
    m.width = c.I32();
    m.height = c.I32();
    c.Skip(2);  // bits of the width and height
    mips.push_back(m);
  }
  // Mips come largest first: the first that fits, else the smallest there
  // is. The first with data gives the screenshot's own size.
  const Mip* largest = nullptr;
  const Mip* chosen = nullptr;
  for (const Mip& m : mips) {
    if (m.size == 0) continue;
    if (!largest) largest = &m;
    chosen = &m;
    if (widest <= 0 || m.width <= widest) break;
  }
  if (!chosen) return {};
  for (const Mip* m : {largest, chosen})
    if (m->width <= 0 || m->height <= 0 || m->width > kLargestSide || m->height > kLargestSide)
      throw PackageError("texture size out of range");
  const std::optional<uint64_t> needed = MipBytes(format, chosen->width, chosen->height);
  if (!needed) return {};  // a format without a decoder: no preview
  if (*needed > static_cast<uint64_t>(chosen->size)) throw PackageError("mip shorter than its size");
  const Palette palette = format == 0 ? ReadPalette(package, props.Object("Palette")) : Palette{};
  c.Seek(chosen->offset);
  return {DecodeMip(format, chosen->width, chosen->height, c.Bytes(static_cast<size_t>(*needed)), palette),
          largest->width, largest->height};
}

Screenshot ResolveScreenshot(const Package& package, int32_t ref, int widest) {
  std::set<int32_t> seen;
  return Resolve(package, ref, widest, 0, seen);
}

}  // namespace mapinfo
