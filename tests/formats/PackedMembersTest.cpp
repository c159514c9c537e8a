// Members stored as redirect files (.uz2, .uz) inside other archives: the
// component lists them as the files they hold, reads and extracts them
// unpacked within the bound it is given, and the contents window shows
// them as stored. A one-file archive reads the file as it is.
#include <gtest/gtest.h>

#include "archives/ArchiveContents.h"
#include "formats/ZipBuilder.h"
#include "formats/redirect/ChunkedZlib.h"
#include "formats/redirect/UzFile.h"
#include "lists/StringGrid.h"
#include "platform/Files.h"
#include "support/FormatFixtures.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"

namespace {

constexpr int64_t kTime = 1041500000;
const std::string kMap = std::string("\xC1\x83\x2A\x9E", 4) + std::string(100000, 'm');

}  // namespace

TEST(PackedMembers, AreListedReadAndExtractedAsTheFilesTheyHold) {
  const std::string uz2 = redirect::CompressChunked(kMap, 1);
  const std::string uz = redirect::EncodeUz(kMap, "DM-B.unr");
  TempDir dir;
  // In a ZIP archive and in a 7-Zip one; a ".uz2" alone names no file and
  // stays what it is.
  WriteFile(dir / "pack.zip",
            zipfixture::MakeZip(
                {{"Maps/DM-A.ut2.uz2", uz2, kTime}, {"Maps/DM-B.unr.uz", uz, kTime}, {"Help/.uz2", "odd", kTime}}));
  formatfixture::WriteArchive(formatfixture::Kind::SevenZip, dir / "pack.7z",
                              {{"Maps/DM-A.ut2.uz2", uz2}, {"Maps/DM-B.unr.uz", uz}, {"Help/.uz2", "odd"}}, kTime);
  for (const char* archive : {"pack.zip", "pack.7z"}) {
    SCOPED_TRACE(archive);
    zip::ZipBuilder component;
    std::vector<std::string> messages;
    component.OnMessage = [&](int code, const std::string& text) {
      if (code != zip::kMsgUnattendedWarning) messages.push_back(text);
    };
    component.SetZipFileName(dir / archive);
    ASSERT_EQ(component.Count(), 3);
    EXPECT_EQ(component.DirEntry(0).BareFileName(), "DM-A.ut2");
    EXPECT_EQ(component.DirEntry(0).PackedName, "Maps\\DM-A.ut2.uz2");
    EXPECT_EQ(component.DirEntry(1).BareFileName(), "DM-B.unr");
    EXPECT_EQ(component.DirEntry(2).BareFileName(), ".uz2");
    EXPECT_FALSE(component.DirEntry(2).Packed());

    // The contents window shows what the archive stores, with its sizes.
    StringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(4);
    archives::FillContentsGrid(grid, component);
    EXPECT_EQ(grid.Cell(1, 1), "DM-A.ut2.uz2");
    EXPECT_EQ(grid.Cell(3, 1), std::to_string(uz2.size()));
    EXPECT_EQ(grid.Cell(1, 2), "DM-B.unr.uz");

    // A read gives the unpacked file, and no more than the bound allows,
    // however small the packed member is.
    std::string bytes;
    EXPECT_TRUE(component.ReadEntry(0, kMap.size(), bytes));
    EXPECT_EQ(bytes, kMap);
    EXPECT_TRUE(component.ReadEntry(1, kMap.size(), bytes));
    EXPECT_EQ(bytes, kMap);
    ASSERT_LT(uz2.size(), kMap.size() - 1);
    EXPECT_FALSE(component.ReadEntry(0, kMap.size() - 1, bytes));
    EXPECT_TRUE(bytes.empty());

    const std::string out = dir / (std::string(archive) + "-out/");
    files::ForceDirectories(out);
    component.ExtrBaseDir = out;
    EXPECT_EQ(component.Extract(), 3);
    EXPECT_EQ(ReadFile(out + "DM-A.ut2"), kMap);
    EXPECT_EQ(ReadFile(out + "DM-B.unr"), kMap);
    EXPECT_EQ(ReadFile(out + ".uz2"), "odd");
    EXPECT_FALSE(Exists(out + "DM-A.ut2.uz2"));
    EXPECT_EQ(files::StatFile(out + "DM-A.ut2")->mtimeSec, kTime);
    EXPECT_EQ(component.DirEntry(0).UncompressedSize, kMap.size());  // once unpacked
    EXPECT_TRUE(messages.empty());
  }
}

// A member that cannot be unpacked writes nothing and says why, naming the
// member; the archive's other members are extracted.
TEST(PackedMembers, OnesThatCannotBeUnpackedWriteNothing) {
  std::string damaged = redirect::CompressChunked(kMap, 1);
  damaged[8 + static_cast<unsigned char>(damaged[0]) - 1] ^= 0x55;  // the first chunk's checksum
  TempDir dir;
  WriteFile(dir / "pack.zip", zipfixture::MakeZip({{"DM-Damaged.ut2.uz2", damaged, kTime},
                                                   {"DM-Cut.ut2.uz2", damaged.substr(0, damaged.size() - 3), kTime},
                                                   {"DM-Other.unr.uz", redirect::EncodeUz(kMap, "DM-Else.unr"), kTime},
                                                   {"Text.txt.uz2", redirect::CompressChunked("text", 1), kTime},
                                                   {"DM-Good.ut2", kMap, kTime}}));
  zip::ZipBuilder component;
  std::vector<std::string> messages;
  component.OnMessage = [&](int code, const std::string& text) {
    if (code != zip::kMsgUnattendedWarning) messages.push_back(text);
  };
  component.SetZipFileName(dir / "pack.zip");
  files::ForceDirectories(dir / "out/");
  component.ExtrBaseDir = dir / "out/";
  EXPECT_EQ(component.Extract(), 1);
  EXPECT_EQ(files::ListDirectory(dir / "out/").size(), 1u);
  EXPECT_EQ(ReadFile(dir / "out/DM-Good.ut2"), kMap);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].rfind("Not unpacked (DM-Damaged.ut2.uz2: corrupt or not a .uz2", 0), 0u) << messages[0];
  EXPECT_EQ(messages[1].rfind("Not unpacked (DM-Cut.ut2.uz2: corrupt or not a .uz2", 0), 0u) << messages[1];
  EXPECT_EQ(messages[2], "Not unpacked (DM-Other.unr.uz: holds DM-Else.unr, not DM-Other.unr): DM-Other.unr");
  EXPECT_EQ(messages[3], "Not unpacked (Text.txt.uz2: does not hold a game package): Text.txt");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(component.Result(i).written) << i;
}

// A one-file archive unpacked by a listing that was dropped (the install
// run's look at the next archive) is not unpacked again by the next listing
// of it; that listing never takes what was unpacked from another file, or
// from the file before it changed.
TEST(OneFileArchive, ReadsTheFileAsItIsNow) {
  TempDir dir;
  const std::string path = dir / "DM-A.ut2.uz2";
  auto listAndRead = [&] {
    zip::ZipBuilder component;
    component.OnMessage = [](int, const std::string&) {};
    component.SetZipFileName(path);
    std::string bytes;
    if (component.Listed()) component.ReadEntry(0, 1 << 30, bytes);
    return bytes;
  };
  auto listOnly = [&] {
    zip::ZipBuilder component;
    component.SetZipFileName(path);
    return component.Listed();
  };
  const std::string first = std::string("\xC1\x83\x2A\x9E", 4) + "first";
  const std::string second = std::string("\xC1\x83\x2A\x9E", 4) + "second build";
  WriteFile(path, redirect::CompressChunked(first, 1));
  ASSERT_TRUE(listOnly());
  EXPECT_EQ(listAndRead(), first);
  ASSERT_TRUE(listOnly());
  WriteFile(path, redirect::CompressChunked(second, 1));
  EXPECT_EQ(listAndRead(), second);
  ASSERT_TRUE(listOnly());
  // A damaged file stays refused however often it is listed.
  std::string damaged = redirect::CompressChunked(first + std::string(50, 'x'), 1);
  damaged[8 + static_cast<unsigned char>(damaged[0]) - 1] ^= 0x55;
  WriteFile(path, damaged);
  EXPECT_FALSE(listOnly());
  EXPECT_FALSE(listOnly());
  // What another file's listing unpacked is not this file's.
  WriteFile(dir / "DM-B.ut2.uz2", redirect::CompressChunked(second, 1));
  zip::ZipBuilder other;
  other.SetZipFileName(dir / "DM-B.ut2.uz2");
  ASSERT_TRUE(other.Listed());
  other = zip::ZipBuilder();
  EXPECT_FALSE(listOnly());
}
