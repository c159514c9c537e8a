/*
 * Tests the map package reader on packages built in memory by PackageWriter and MakeMapPackage:
 * the compact integer coding, a level's title, author, players and screenshot for package versions
 * 69 and 120, defaults for absent properties, and refusal of damaged input with a reason. Read
 * wraps the bytes in a MemorySource, so most tests touch no files. The file reader and the PNG
 * writer are tested in a TempDir.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "mapinfo/ByteSource.h"
#include "mapinfo/Cursor.h"
#include "mapinfo/MapDetails.h"
#include "mapinfo/PackageWriter.h"
#include "mapinfo/PngFile.h"
#include "support/TestEnv.h"

using namespace mapinfo;

namespace {

Result<MapDetails> Read(const std::string& bytes) { return ReadMapDetails(MemorySource(bytes)); }

// Writes v little-endian over the four bytes starting at at, lowest byte first, so 0x7FFFFFFF
// becomes FF FF FF 7F; there is no bounds check, so at + 4 must lie within bytes.
void PatchU32(std::string& bytes, uint64_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<uint64_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::array<uint8_t, 4> PixelAt(const Image& image, int x, int y) {
  const uint8_t* p = image.Pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(CompactIndex, KnownEncodingsReadBackAndWriteAlike) {
  const std::pair<int32_t, std::string> cases[] = {{0, "\x00"},
                                                   {1, "\x01"},
                                                   {-1, "\x81"},
                                                   {63, "\x3F"},
                                                   {-64, "\xC0\x01"},
                                                   {64, "\x40\x01"},
                                                   {256, "\x40\x04"},
                                                   {8191, "\x7F\x7F"},
                                                   {8192, "\x40\x80\x01"},
                                                   {233, "\x69\x03"},
                                                   {-12345, "\xF9\xC0\x01"},
                                                   {2147483647, "\x7F\xFF\xFF\xFF\x0F"}};
  for (const auto& [value, bytes] : cases) {
    // Building a std::string from the literal "\x00" stops at the first NUL and gives an empty
    // string, so the zero case is given its single byte explicitly.
    const std::string encoded = value == 0 ? std::string(1, '\0') : bytes;
    EXPECT_EQ(EncodeCompact(value), encoded) << value;
    MemorySource source(encoded);
    Cursor c(source, 0, source.Size());
    EXPECT_EQ(c.Compact(), value);
    // Left() of 0 shows that decoding took exactly the encoded bytes, no more and no fewer.
    EXPECT_EQ(c.Left(), 0u);
  }
  // A fifth byte past 32 bits, and a value cut short.
  MemorySource huge(std::string("\x7F\xFF\xFF\xFF\xFF", 5)), cut(std::string("\x7F\xFF", 2));
  Cursor h(huge, 0, huge.Size()), c(cut, 0, cut.Size());
  // Both inputs must throw PackageError rather than return a value.
  EXPECT_THROW(h.Compact(), PackageError);
  EXPECT_THROW(c.Compact(), PackageError);
}

TEST(MapDetails, BothGamesScreenshotsInBothFormats) {
  struct Case {
    uint16_t version;
    uint8_t format;
    const char* players;
  } cases[] = {{69, 0, "2-4"}, {69, 3, "2-4"}, {120, 0, "2-4"}, {120, 3, "2-4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version) + ", format " + std::to_string(c.format));
    MapPackagePlan plan;
    plan.version = c.version;
    plan.title = "Caf\xE9 Street";
    plan.screenshotFormat = c.format;
    const auto d = Read(MakeMapPackage(plan));
    ASSERT_TRUE(d) << d.Reason();
    EXPECT_EQ(d->title, "Caf\xC3\xA9 Street");  // stored as Windows-1252, shown as UTF-8
    EXPECT_EQ(d->author, "Test Author");
    EXPECT_EQ(d->players, c.players);
    ASSERT_EQ(d->screenshot.width, 8);
    ASSERT_EQ(d->screenshot.height, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // A format 0 pixel is expected to depend only on i = (x + y) % 4, as {i, 255 - i, 0, 255};
        // a format 3 screenshot is solid opaque red.
        const uint8_t i = static_cast<uint8_t>((x + y) % 4);
        const std::array<uint8_t, 4> expected = c.format == 0
                                                    ? std::array<uint8_t, 4>{i, static_cast<uint8_t>(255 - i), 0, 255}
                                                    : std::array<uint8_t, 4>{255, 0, 0, 255};
        ASSERT_EQ(PixelAt(d->screenshot, x, y), expected) << x << "," << y;
      }
    }
  }
}

// A screenshot larger than the preview: the preview is read from a smaller
// mip, its own size is still the largest mip's, and the whole screenshot is
// read when asked for.
TEST(MapDetails, ScreenshotSizeIsTheLargestMipsWhateverMipIsRead) {
  struct Case {
    uint16_t version;
    uint8_t format;
  } cases[] = {{69, 0}, {120, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version) + ", format " + std::to_string(c.format));
    MapPackagePlan plan;
    plan.version = c.version;
    plan.screenshotFormat = c.format;
    // A 512 by 256 screenshot with three mips gives mips of 512x256, 256x128 and 128x64, the sizes
    // the reads below expect.
    plan.screenshotSize = 512;
    plan.screenshotHeight = 256;
    plan.screenshotMips = 3;
    const std::string bytes = MakeMapPackage(plan);
    struct Read {
      int widest, width, height;
    } reads[] = {{kPreviewWidth, 256, 128}, {0, 512, 256}, {128, 128, 64}};
    for (const Read& r : reads) {
      const auto d = ReadMapDetails(MemorySource(bytes), r.widest);
      ASSERT_TRUE(d) << d.Reason();
      EXPECT_EQ(d->screenshot.width, r.width) << r.widest;
      EXPECT_EQ(d->screenshot.height, r.height) << r.widest;
      EXPECT_EQ(d->screenshotWidth, 512) << r.widest;
      EXPECT_EQ(d->screenshotHeight, 256) << r.widest;
    }
  }
}

TEST(MapDetails, AbsentPropertiesTakeTheGamesDefaults) {
  for (uint16_t version : {69, 120}) {
    PackageWriter w(version);
    const int32_t engine = w.Import("Core", "Package", 0, "Engine");
    const int32_t cls = w.Import("Core", "Class", engine, "LevelInfo");
    const std::string none = w.None();
    // The level's data is only the None terminator, so every property takes the version's default;
    // the lambda ignores its uint64_t argument and returns the same bytes.
    w.Export(cls, "LevelInfo0", [none](uint64_t) { return none; });
    const auto d = Read(w.Build());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->title, "Untitled");
    // Version 69 leaves author and players empty while 120 gives "Anonymous" and "6-10", so the
    // defaults depend on the version.
    EXPECT_EQ(d->author, version == 69 ? "" : "Anonymous");
    EXPECT_EQ(d->players, version == 69 ? "" : "6-10");
    EXPECT_TRUE(d->screenshot.Empty());
  }
}

TEST(MapDetails, LevelSummaryStandsInAndSavedStateIsSkipped) {
  PackageWriter w(120);
  const int32_t engine = w.Import("Core", "Package", 0, "Engine");
  const int32_t summary = w.Import("Core", "Class", engine, "LevelSummary");
  // A saved script state in front of the properties: node, state node,
  // probe mask, latent action, offset.
  const std::string state =
      EncodeCompact(1) + EncodeCompact(1) + std::string(8, '\xFF') + std::string(4, '\0') + EncodeCompact(-1);
  // The Title property comes after the state bytes, so reading "Summary" shows that the state was
  // stepped over and that a LevelSummary export is accepted in place of a LevelInfo.
  const std::string data = state + w.StrProperty("Title", "Summary") + w.None();
  w.Export(
      summary, "LevelSummary", [data](uint64_t) { return data; }, 0x02070004);
  const auto d = Read(w.Build());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Summary");
}

TEST(MapDetails, DamagedPackagesAreRefusedNeverCrash) {
  MapPackagePlan plan;
  plan.version = 69;
  plan.screenshotFormat = 0;
  PackageWriter::Layout layout;
  const std::string good = MakeMapPackage(plan, &layout);
  ASSERT_TRUE(Read(good));

  // Cut anywhere: refused, or read from what is there, never a crash.
  for (size_t length = 0; length < good.size(); ++length) {
    const auto d = Read(good.substr(0, length));
    if (!d) {
      EXPECT_FALSE(d.Reason().empty());
    }
  }
  // Cut inside the tables or the level's data: refused.
  for (uint64_t at :
       {layout.nameOffset + 3, layout.importOffset + 2, layout.dataOffsets[0] + 4, layout.exportTableOffset + 1})
    EXPECT_FALSE(Read(good.substr(0, at))) << at;

  // Each damage is applied to a fresh copy of good; going by their labels, the header fields
  // patched are the name count at 12, the name table offset at 16, the export count at 20, the
  // export table offset at 24 and the import count at 28.
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
  } damages[] = {
      {"not a package", [](std::string& b) { b = "just some text, not a package at all"; }},
      {"name count huge", [](std::string& b) { PatchU32(b, 12, 0x7FFFFFFF); }},
      {"export count huge", [](std::string& b) { PatchU32(b, 20, 0x7FFFFFFF); }},
      {"import count huge", [](std::string& b) { PatchU32(b, 28, 0x7FFFFFFF); }},
      {"name table beyond the file", [](std::string& b) { PatchU32(b, 16, 0x7FFFFFF0); }},
      {"export table beyond the file", [](std::string& b) { PatchU32(b, 24, static_cast<uint32_t>(b.size() + 10)); }},
      {"name without its terminator", [&](std::string& b) { b[b.find('\0', layout.nameOffset + 1)] = 'X'; }},
      {"property beyond its object",
       [&](std::string& b) { b[layout.dataOffsets[0] + 2] = '\x7F'; }},  // Title's size byte
      {"no None at the end",
       [&](std::string& b) {
         const uint64_t end = layout.dataOffsets[1] - 1;  // the level's last byte is its None
         b[end] = '\x05';
       }},
      {"screenshot reference out of range",
       [&](std::string& b) {
         const uint64_t ref = layout.dataOffsets[1] - 2;  // the Screenshot property's payload
         b[ref] = '\x3F';
       }},
  };
  // Every damaged copy must be refused with a non-empty reason.
  for (const Damage& d : damages) {
    std::string bytes = good;
    d.apply(bytes);
    const auto read = Read(bytes);
    EXPECT_FALSE(read) << d.what;
    EXPECT_FALSE(read.Reason().empty()) << d.what;
  }
}

TEST(MapDetails, DamagedScreenshotsAreRefused) {
  MapPackagePlan plan;
  plan.version = 120;
  plan.screenshotFormat = 3;
  PackageWriter::Layout layout;
  const std::string good = MakeMapPackage(plan, &layout);
  // The texture's data: its properties, then the mip count (1), the skip
  // offset, the data size (32), 32 bytes, width, height and their bits.
  const uint64_t mipEnd = layout.exportTableOffset - 10;  // where width is (the texture is the last export)
  const uint64_t sizeByte = mipEnd - 32 - 1;
  // An 8x8 format 3 mip holds 32 bytes, so a height of 16 would need 64, twice what is stored;
  // 0xFFFFFFF8 read as a signed 32-bit width is -8.
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
  } damages[] = {
      {"65,536 pixels wide", [&](std::string& b) { PatchU32(b, mipEnd, 65536); }},
      {"taller than its data", [&](std::string& b) { PatchU32(b, mipEnd + 4, 16); }},
      {"mip size beyond the texture", [&](std::string& b) { b[sizeByte] = '\x3F'; }},
      {"negative width", [&](std::string& b) { PatchU32(b, mipEnd, 0xFFFFFFF8); }},
  };
  for (const Damage& d : damages) {
    std::string bytes = good;
    d.apply(bytes);
    EXPECT_FALSE(Read(bytes)) << d.what;
  }
  // A skip offset that points backwards is not trusted, and costs nothing.
  std::string backwards = good;
  // The four bytes in front of sizeByte are the skip offset; set to 3, it points behind its own
  // position, and the read must still succeed with the 8-pixel-wide screenshot.
  PatchU32(backwards, sizeByte - 4, 3);
  const auto d = Read(backwards);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->screenshot.width, 8);
}

TEST(MapDetails, MaterialsThatLoopGiveNoScreenshot) {
  PackageWriter w(120);
  const int32_t engine = w.Import("Core", "Package", 0, "Engine");
  const int32_t info = w.Import("Core", "Class", engine, "LevelInfo");
  const int32_t shader = w.Import("Core", "Class", engine, "Shader");
  // Taking the level as export 1, A as 2 and B as 3, Screenshot leads to A, A's Diffuse to B and
  // B's FallbackMaterial back to A, a cycle with no texture in it.
  const std::string level = w.StrProperty("Title", "Loop") + w.ObjectProperty("Screenshot", 2) + w.None();
  const std::string a = w.ObjectProperty("Diffuse", 3) + w.None();
  const std::string b = w.ObjectProperty("FallbackMaterial", 2) + w.None();
  w.Export(info, "LevelInfo0", [level](uint64_t) { return level; });
  w.Export(shader, "A", [a](uint64_t) { return a; });
  w.Export(shader, "B", [b](uint64_t) { return b; });
  const auto d = Read(w.Build());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Loop");
  // The cycle must end the screenshot search with an empty image while the title is still read.
  EXPECT_TRUE(d->screenshot.Empty());
}

TEST(MapDetails, FilesAreReadWithTheirReasons) {
  TempDir dir;
  MapPackagePlan plan;
  // The filler makes the package more than 100000 bytes long.
  plan.fillerBytes = 100000;
  WriteFile(dir / "DM-Test.ut2", MakeMapPackage(plan));
  const auto d = ReadMapDetailsFile(dir / "DM-Test.ut2");
  ASSERT_TRUE(d) << d.Reason();
  EXPECT_EQ(d->title, "Test Map");
  const auto missing = ReadMapDetailsFile(dir / "DM-Missing.ut2");
  EXPECT_FALSE(missing);
  // A missing file's reason is the system's error text, and a folder's path is refused as well.
  EXPECT_EQ(missing.Reason(), "No such file or directory");
  EXPECT_FALSE(ReadMapDetailsFile(dir.Path()));
}

TEST(PngFile, WritesThePixelsItWasGiven) {
  TempDir dir;
  Image image;
  image.width = 3;
  image.height = 2;
  for (int i = 0; i < 6; ++i) image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(i * 40), 7, 200, 255});
  ASSERT_TRUE(WritePng(dir / "shot.png", image));
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, (dir / "shot.png").c_str()));
  // format is set after begin_read so that finish_read gives 8-bit RGBA, and PNG_IMAGE_SIZE is
  // then 3 * 2 * 4 = 24 bytes, compared byte for byte with what was written.
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(png));
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(png.width, 3u);
  EXPECT_EQ(back, image.rgba);
  // The folder "missing" does not exist, so the write fails and its Status carries a reason.
  const Status written = WritePng(dir / "missing/shot.png", image);
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.Reason().empty());
}
