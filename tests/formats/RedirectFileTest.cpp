// Compressed redirect files on disk: named after the file they hold, never
// written outside the folder asked for, and every refusal naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "formats/redirect/ChunkedZlib.h"
#include "formats/redirect/RedirectFile.h"
#include "formats/redirect/UzFile.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using namespace redirect;

namespace {

// A made-up package: signature, name table, zeros and noisy rows.
std::string SyntheticPackage(size_t size, unsigned seed) {
  // A fixed seed gives the same bytes on every run, so a failing case can be repeated.
  std::mt19937 rng(seed);
  std::string s("\xC1\x83\x2A\x9E\x45\x00\x00\x00", 8);
  while (s.size() < size) {
    // Repeated names and runs of zeros give both compressors something to shrink, which the size
    // check in the round-trip test needs.
    s += "PlayerStart" + std::to_string(rng() % 50) + std::string(rng() % 40, '\0');
    // Each byte is the one before plus 0 to 4, wrapped into a char, so the rows vary but stay
    // compressible.
    for (int i = 0, v = 0; i < 64; ++i) s.push_back(static_cast<char>(v += static_cast<int>(rng() % 5)));
  }
  // The last row usually runs past the requested size, and resize cuts the string back to exactly
  // size bytes.
  s.resize(size);
  return s;
}

}  // namespace

TEST(RedirectFile, BothKindsRoundTripThroughFilesNamedAfterTheirContent) {
  TempDir dir;
  const std::string package = SyntheticPackage(300000, 1);
  WriteFile(dir / "DM-Round.unr", package);
  fs::create_directories(dir / "out");
  // Both kinds are written from the same source into out, so out ends up holding the .uz2 and the
  // .uz, which is why two entries are counted at the end.
  for (const Kind kind : {Kind::Uz2, Kind::Uz}) {
    std::string written, error;
    ASSERT_TRUE(CompressFile(dir / "DM-Round.unr", dir / "out", kind, written, error)) << error;
    EXPECT_EQ(written, dir / "out/DM-Round.unr" + Suffix(kind));
    EXPECT_LT(fs::file_size(written), package.size());
    fs::create_directories(dir / "back");
    // written is both input and output here: it passes in the compressed path and receives the
    // path of the restored file, and the target folder may end in a slash.
    ASSERT_TRUE(DecompressFile(written, dir / "back/", written, error)) << error;
    EXPECT_EQ(written, dir / "back/DM-Round.unr");
    EXPECT_EQ(ReadFile(written), package);
  }
  // Any case of the suffix is read; nothing else is left in the folders.
  fs::rename(dir / "out/DM-Round.unr.uz2", dir / "out/DM-Round.unr.UZ2");
  std::string written, error;
  // back already holds DM-Round.unr from the loop, so decompressing again replaces it and the
  // folder still counts one entry.
  ASSERT_TRUE(DecompressFile(dir / "out/DM-Round.unr.UZ2", dir / "back", written, error)) << error;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "back"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 2);
}

TEST(RedirectFile, AUzLargerThanItsFileIsNotWritten) {
  TempDir dir;
  WriteFile(dir / "Tiny.u", "abc");
  std::string written, error;
  EXPECT_FALSE(CompressFile(dir / "Tiny.u", dir.Path(), Kind::Uz, written, error));
  // rfind with position 0 returns 0 only when error begins with the text, so this is a prefix
  // check that allows more detail after it.
  EXPECT_EQ(error.rfind("Tiny.u: its .uz would be larger than the file", 0), 0u) << error;
  EXPECT_FALSE(Exists(dir / "Tiny.u.uz"));
  // .uz2 has no such limit in the clients.
  EXPECT_TRUE(CompressFile(dir / "Tiny.u", dir.Path(), Kind::Uz2, written, error)) << error;
}

TEST(RedirectFile, RefusalsNameTheFileAndWriteNothing) {
  TempDir dir;
  fs::create_directories(dir / "out");
  WriteFile(dir / "Other.u.uz", EncodeUz("content", "Else.u"));
  // The stored name differs from the file name only in case and is accepted; the written file
  // takes its name, Same.U, from the file on disk.
  WriteFile(dir / "Same.U.uz", EncodeUz("content", "same.u"));  // the stored name in another case
  WriteFile(dir / "Bad.u.uz2", std::string("\x0D\x00\x00\x00\x05\x00\x00\x00xx", 10));
  WriteFile(dir / "Bad.u.uz", std::string("\x2A\x00\x00\x00", 4) + "junk");
  // Removing the suffix from this name leaves nothing, so it is refused as a file name rather than
  // read.
  WriteFile(dir / ".uz2", CompressChunked("x"));
  WriteFile(dir / "Plain.u", "x");
  const struct {
    std::string file, says;
  } cases[] = {
      {"Other.u.uz", "Other.u.uz: holds Else.u, not Other.u"},
      {"Bad.u.uz2", "Bad.u.uz2: corrupt or not a .uz2 (a chunk at byte 0 runs past the end of the file)"},
      {"Bad.u.uz", "Bad.u.uz: corrupt or not a .uz (unknown signature 42)"},
      {".uz2", ".uz2: not a .uz2 or .uz file name"},
      {"Plain.u", "Plain.u: not a .uz2 or .uz file name"},
      {"Missing.u.uz2", "Missing.u.uz2: cannot be read"},
  };
  for (const auto& c : cases) {
    std::string written, error;
    // Missing.u.uz2 is never written, which makes it the case that cannot be read.
    EXPECT_FALSE(DecompressFile(dir / c.file, dir / "out", written, error)) << c.file;
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
  }
  // After all six refusals out is still empty: not even a partial file is left.
  EXPECT_TRUE(fs::is_empty(dir / "out"));
  std::string written, error;
  ASSERT_TRUE(DecompressFile(dir / "Same.U.uz", dir / "out", written, error)) << error;
  EXPECT_EQ(ReadFile(dir / "out/Same.U"), "content");
}

TEST(RedirectFile, ALinkInTheTargetFolderIsReplacedNotFollowed) {
  TempDir dir;
  fs::create_directories(dir / "out");
  WriteFile(dir / "outside.txt", "keep");
  // The target name is a link to a file outside out, so writing through that path would change
  // outside.txt.
  fs::create_symlink(dir / "outside.txt", dir / "out/Map.unr");
  WriteFile(dir / "Map.unr.uz2", CompressChunked("new map"));
  std::string written, error;
  ASSERT_TRUE(DecompressFile(dir / "Map.unr.uz2", dir / "out", written, error)) << error;
  // The file the link pointed to is unchanged, and the link itself has been replaced by a regular
  // file.
  EXPECT_EQ(ReadFile(dir / "outside.txt"), "keep");
  EXPECT_FALSE(fs::is_symlink(dir / "out/Map.unr"));
  EXPECT_EQ(ReadFile(dir / "out/Map.unr"), "new map");
}
