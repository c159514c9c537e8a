// The quick folder listing (names only, no look at each file) must tell
// files from folders exactly as the full listing does, and the rename that
// looks at the target only when it is in the way must refuse and allow the
// same moves as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/Files.h"
#include "platform/FolderFiles.h"
#include "support/TestEnv.h"

namespace {

// The entries are a plain file, a hidden file, a folder with a file extension, a link to a file, a
// link to a folder and a dangling link. Both listings must count the link to a file and the
// dangling link as files, and leave out the folder and the link to it.
TEST(ListFileNames, AgreesWithTheFullListingForEveryKindOfEntry) {
  TempDir dir;
  WriteFile(dir / "plain.uxx", "x");
  WriteFile(dir / ".hidden", "x");
  std::filesystem::create_directory(dir / "Sub.uxx");
  ASSERT_EQ(::symlink((dir / "plain.uxx").c_str(), (dir / "linkToFile").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "Sub.uxx").c_str(), (dir / "linkToFolder").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);

  std::vector<std::string> expected;
  for (const auto& entry : files::ListDirectory(dir.Path()))
    if (!entry.isFolder) expected.push_back(entry.name);
  std::vector<std::string> names = files::ListFileNames(dir.Path());
  std::sort(expected.begin(), expected.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "dangling", "linkToFile", "plain.uxx"}));
}

TEST(ListFileNames, AFaultedOrMissingFolderListsNothing) {
  TempDir dir;
  WriteFile(dir / "a", "x");
  EXPECT_TRUE(files::ListFileNames(dir / "missing/").empty());
  // The hook fails every List operation, so even an existing folder lists nothing; clearing the
  // hook brings back the one file.
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::List; });
  EXPECT_TRUE(files::ListFileNames(dir.Path()).empty());
  files::SetFaultHook({});
  EXPECT_EQ(files::ListFileNames(dir.Path()).size(), 1u);
}

// The case-insensitive look-up over one listing, with enough files that the
// flat table's probes cross each other.
TEST(FolderFiles, FindsEverySpellingAndPrefersTheExactOne) {
  TempDir dir;
  // 3000 names plus three spellings of one map name fill the table; folder.uxx is a folder, so Has
  // and Find must not report it.
  for (int i = 0; i < 3000; ++i) WriteFile(dir / ("File" + std::to_string(i) + ".uxx"), "");
  WriteFile(dir / "Map.ut2", "");
  WriteFile(dir / "MAP.ut2", "");
  WriteFile(dir / "map.UT2", "");
  std::filesystem::create_directory(dir / "folder.uxx");
  files::FolderFiles folder(dir.Path());

  // No exact spelling: any of the others.
  const std::optional<std::string> some = folder.Find("map.ut2");
  ASSERT_TRUE(some.has_value());
  EXPECT_TRUE(*some == dir / "Map.ut2" || *some == dir / "MAP.ut2" || *some == dir / "map.UT2") << *some;
  ASSERT_TRUE(folder.Find("MAP.ut2").has_value());
  EXPECT_EQ(*folder.Find("MAP.ut2"), dir / "MAP.ut2");
  EXPECT_EQ(*folder.Find("Map.ut2"), dir / "Map.ut2");
  std::vector<std::string> all = folder.FindAll("mAp.Ut2");
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{dir / "MAP.ut2", dir / "Map.ut2", dir / "map.UT2"}));
  // Every seventh index is checked with an all-lower and an all-upper spelling, and Find must
  // return the path spelled as on disk.
  for (int i = 0; i < 3000; i += 7) {
    const std::string name = "file" + std::to_string(i) + ".uxx";
    EXPECT_TRUE(folder.Has(name)) << name;
    EXPECT_EQ(folder.Find("FILE" + std::to_string(i) + ".UXX"), dir / ("File" + std::to_string(i) + ".uxx"));
  }
  EXPECT_FALSE(folder.Has("file3000.uxx"));
  EXPECT_FALSE(folder.Has("folder.uxx"));
  EXPECT_FALSE(folder.Find("File1.uxx.bak").has_value());
  EXPECT_TRUE(folder.FindAll("nothing").empty());
  // An empty path and a missing folder both give an empty table, so Find returns nothing.
  EXPECT_FALSE(files::FolderFiles("").Find("Map.ut2").has_value());
  EXPECT_FALSE(files::FolderFiles(dir / "missing/").Find("Map.ut2").has_value());
}

TEST(RenameFile, RefusesAndAllowsTheSameMovesAsBefore) {
  struct Case {
    const char* what;
    bool sourceIsFile, sourceIsFolder, targetExists, targetIsHardLinkOfSource;
    bool renamed;
  };
  // A target that already exists is accepted only when it is a hard link of the source, the same
  // file under a second name.
  const Case cases[] = {
      {"plain move", true, false, false, false, true},
      {"missing source", false, false, false, false, false},
      {"source is a folder", false, true, false, false, false},
      {"another file in the way", true, false, true, false, false},
      {"the target is the source itself", true, false, true, true, true},
  };
  // RenameListedFile is RenameFile for a source just listed as a file, so
  // it is never handed a folder.
  using Rename = bool (*)(const std::string&, const std::string&);
  const std::pair<const char*, Rename> renames[] = {{"RenameFile", files::RenameFile},
                                                    {"RenameListedFile", files::RenameListedFile}};
  for (const auto& [name, rename] : renames) {
    for (const Case& c : cases) {
      // The folder case is skipped only for RenameListedFile.
      if (c.sourceIsFolder && rename == files::RenameListedFile) continue;
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      TempDir dir;
      const std::string from = dir / "From.uxx", to = dir / "to/Map.ut2";
      std::filesystem::create_directories(dir / "to");
      if (c.sourceIsFile) WriteFile(from, "source");
      if (c.sourceIsFolder) std::filesystem::create_directory(from);
      // link gives the source a second name at to, so the target exists and is the source itself;
      // otherwise, when targetExists, an unrelated file holding "other" stands in the way.
      if (c.targetIsHardLinkOfSource)
        ASSERT_EQ(::link(from.c_str(), to.c_str()), 0);
      else if (c.targetExists)
        WriteFile(to, "other");

      EXPECT_EQ(rename(from, to), c.renamed);
      // After a refusal with a target in the way, both files keep their contents; with no target,
      // none must appear.
      if (c.renamed) {
        EXPECT_EQ(ReadFile(to), "source");
      } else if (c.targetExists) {
        EXPECT_EQ(ReadFile(to), "other");
        EXPECT_EQ(ReadFile(from), "source");
      } else {
        EXPECT_FALSE(Exists(to));
      }
    }
  }
}

}  // namespace
