// Archives brought in from elsewhere: what is copied into the archive
// folder, what is asked, and what is left alone.
#include <gtest/gtest.h>

#include "archives/ArchiveExtensions.h"
#include "archives/ArchiveImport.h"
#include "platform/Files.h"
#include "support/TestEnv.h"

// The inputs cover a new archive, a clash answered no, a clash answered yes, a text file, a file
// already inside the folder, a missing file, a directory named like an archive, and a redirect
// file. The destination paths in result.archives follow the input order and include the file that
// was already in place.
TEST(ArchiveImport, CopiesArchivesAsksBeforeReplacingAndLeavesTheRestAlone) {
  TempDir from, folder;
  WriteFile(from / "new.zip", "new");
  WriteFile(from / "clash-no.ZIP", "dropped no");
  WriteFile(from / "clash-yes.exe", "dropped yes");
  WriteFile(from / "readme.txt", "text");
  WriteFile(from / "DM-Map.ut2.uz2", "redirect file");
  WriteFile(folder / "Archives/clash-no.ZIP", "kept");
  WriteFile(folder / "Archives/clash-yes.exe", "old");
  WriteFile(folder / "Archives/inside.zip", "already there");
  files::ForceDirectories(from / "folder.zip/");

  std::vector<std::string> asked;
  const archives::ImportResult result = archives::ImportArchives(
      {from / "new.zip", from / "clash-no.ZIP", from / "readme.txt", from / "clash-yes.exe",
       folder / "Archives/inside.zip", from / "gone.zip", from / "folder.zip", from / "DM-Map.ut2.uz2"},
      folder / "Archives/", [&](const std::string& name, const std::string&) {
        asked.push_back(name);
        // Only clash-yes.exe is answered yes, so only it replaces the folder's copy.
        return name == "clash-yes.exe";
      });

  EXPECT_EQ(result.archives,
            (std::vector<std::string>{folder / "Archives/new.zip", folder / "Archives/clash-yes.exe",
                                      folder / "Archives/inside.zip", folder / "Archives/DM-Map.ut2.uz2"}));
  EXPECT_EQ(asked, (std::vector<std::string>{"clash-no.ZIP", "clash-yes.exe"}));  // never for a file onto itself
  EXPECT_EQ(result.kept, std::vector<std::string>{"clash-no.ZIP"});
  // folder.zip is a directory, so it counts as not an archive despite its extension.
  EXPECT_EQ(result.notArchives, (std::vector<std::string>{"readme.txt", "folder.zip"}));
  ASSERT_EQ(result.failed.size(), 1u);
  // Only the name prefix of the failure is checked; the error text after it is not.
  EXPECT_EQ(result.failed[0].rfind("gone.zip: ", 0), 0u);
  EXPECT_EQ(ReadFile(folder / "Archives/new.zip"), "new");
  EXPECT_EQ(ReadFile(folder / "Archives/clash-no.ZIP"), "kept");
  EXPECT_EQ(ReadFile(folder / "Archives/clash-yes.exe"), "dropped yes");
  EXPECT_EQ(ReadFile(folder / "Archives/inside.zip"), "already there");
  EXPECT_FALSE(Exists(folder / "Archives/readme.txt"));
}

// The hook fails only the copy onto the folder's pack.zip. The existing file keeps its content,
// and the failure names the archive.
TEST(ArchiveImport, AFailedCopyLeavesTheFoldersFileAndIsNamed) {
  TempDir from, folder;
  WriteFile(from / "pack.zip", "dropped");
  WriteFile(folder / "pack.zip", "old");
  files::SetFaultHook([&](files::FileOp op, const std::string& path) {
    return op == files::FileOp::Copy && path == folder / "pack.zip";
  });
  const archives::ImportResult result = archives::ImportArchives(
      {from / "pack.zip"}, folder.Path(), [](const std::string&, const std::string&) { return true; });
  // The hook is cleared before the assertions, so a failing check cannot leave it set for later
  // tests.
  files::SetFaultHook(nullptr);
  EXPECT_TRUE(result.archives.empty());
  ASSERT_EQ(result.failed.size(), 1u);
  EXPECT_EQ(result.failed[0].rfind("pack.zip: ", 0), 0u);
  EXPECT_EQ(ReadFile(folder / "pack.zip"), "old");
}
