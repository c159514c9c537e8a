/*
 * Checks how the program chooses the folder it keeps its data in: beside the executable, in a
 * per-user folder, or in a folder given as its home. It also checks how the per-user folder is
 * derived from the data-home and home values, how Prepare fills that folder with settings, where
 * the manual is looked for, and how the help address is formed. Tree lays out a temporary
 * installed copy. UnwritableFolder makes writes to one exact path fail through the file layer's
 * fault hook and clears the hook when it goes out of scope.
 */
#include "settings/ProgramFolder.h"

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "settings/ShippedSettings.h"
#include "support/TestEnv.h"
#include "ui/ProgramInfo.h"

namespace {

// An installed tree: usr/bin for the executables, usr/share/corvane with
// the shipped settings; user/ for the user's data folder.
struct Tree {
  // Declared first because bin, data and perUser are built from it, and members are initialised in
  // declaration order.
  TempDir dir;
  std::string bin = dir / "usr/bin/";
  std::string data = dir / "usr/share/corvane/";
  std::string perUser = dir / "user/corvane/";
  // Only bin is made here; a tree counts as installed once Install writes the shipped Settings.ini
  // into data.
  Tree() { files::ForceDirectories(bin); }
  void Install() { WriteFile(data + "Settings.ini", "[FileTypes]\r\nCTF=Capture The Flag\r\n"); }
};

// The hook compares the whole path string, so the folder must be spelled exactly as Choose checks
// it, trailing slash included.
struct UnwritableFolder {
  explicit UnwritableFolder(std::string folder) {
    files::SetFaultHook(
        [folder](files::FileOp op, const std::string& path) { return op == files::FileOp::Write && path == folder; });
  }
  // Clearing the hook keeps the fault from reaching the next case or test.
  ~UnwritableFolder() { files::SetFaultHook({}); }
};

}  // namespace

TEST(ProgramFolder, ChoiceByHomeOptionWritabilityAndLayout) {
  struct Case {
    const char* what;
    bool installed, settingsBesideExe, writable, givenHome, noUserFolder;
    bool expectPerUser;
  } cases[] = {
      {"a build tree", false, true, true, false, false, false},
      {"a build tree without settings yet", false, false, true, false, false, false},
      {"a copy that cannot write beside itself", false, true, false, false, false, true},
      {"an installed copy run by root, who can write there", true, false, true, false, false, true},
      {"an installed copy run by a user", true, false, false, false, false, true},
      {"a portable copy with its own settings", true, true, true, false, false, false},
      {"--home wins over an installed copy", true, false, false, true, false, false},
      {"no HOME: nowhere else to go", true, false, true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tree t;
    if (c.installed) t.Install();
    if (c.settingsBesideExe) WriteFile(t.bin + "Settings.ini", "");
    // "none" matches no path the code touches, so every write succeeds when the case is writable.
    UnwritableFolder fault(c.writable ? std::string("none") : t.bin);
    const std::string home = t.dir / "home";
    programfolder::Choice choice =
        programfolder::Choose(t.bin, c.givenHome ? home : "", c.noUserFolder ? "" : t.perUser);
    EXPECT_EQ(choice.perUser, c.expectPerUser);
    // A given home comes back with a slash appended: ".../home" becomes ".../home/".
    EXPECT_EQ(choice.folder, c.givenHome ? home + "/" : c.expectPerUser ? t.perUser : t.bin);
  }
}

TEST(ProgramFolder, PerUserFolderFollowsXdgDataHome) {
  // An absolute data home is used as it is. A relative one is ignored in favour of
  // HOME/.local/share. A trailing slash on HOME is not doubled, and with neither value set the
  // result is empty.
  EXPECT_EQ(programfolder::PerUserFolder("/data", "/home/ann"), "/data/corvane/");
  EXPECT_EQ(programfolder::PerUserFolder("relative/data", "/home/ann"), "/home/ann/.local/share/corvane/");
  EXPECT_EQ(programfolder::PerUserFolder("", "/home/ann/"), "/home/ann/.local/share/corvane/");
  EXPECT_EQ(programfolder::PerUserFolder(nullptr, nullptr), "");
}

TEST(ProgramFolder, PrepareCopiesTheShippedSettingsOnlyWhenNoneIsThere) {
  Tree t;
  t.Install();
  // An empty result means success; a failure returns a non-empty message.
  EXPECT_EQ(programfolder::Prepare(t.perUser, t.data), "");
  EXPECT_EQ(ReadFile(t.perUser + "Settings.ini"), ReadFile(t.data + "Settings.ini"));

  // The user's own settings survive every later start.
  WriteFile(t.perUser + "Settings.ini", "[Program]\r\nGame=0\r\n");
  EXPECT_EQ(programfolder::Prepare(t.perUser, t.data), "");
  EXPECT_EQ(ReadFile(t.perUser + "Settings.ini"), "[Program]\r\nGame=0\r\n");

  // Without a data folder the settings built into the program are used.
  TempDir other;
  // Prepare makes the missing corvane folder itself.
  EXPECT_EQ(programfolder::Prepare(other / "corvane/", other / "nowhere/"), "");
  EXPECT_EQ(ReadFile(other / "corvane/Settings.ini"), ShippedSettingsIni());
}

TEST(ProgramFolder, PrepareReportsAFolderItCannotMakeOrWrite) {
  Tree t;
  t.Install();
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::CreateFolder; });
  EXPECT_NE(programfolder::Prepare(t.perUser, t.data), "");
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Write; });
  EXPECT_NE(programfolder::Prepare(t.perUser, t.data), "");
  files::SetFaultHook({});
  // After either failure no Settings.ini is left behind.
  EXPECT_FALSE(Exists(t.perUser + "Settings.ini"));
}

TEST(ProgramFolder, ManualIsFoundInstalledOrBesideTheExecutable) {
  Tree t;
  EXPECT_EQ(programfolder::ManualPage(t.bin), "");
  WriteFile(t.bin + "manual/index.html", "build tree");
  EXPECT_EQ(programfolder::ManualPage(t.bin), t.bin + "manual/index.html");
  WriteFile(t.dir / "usr/share/doc/corvane/manual/index.html", "installed");
  // Once both copies exist, the installed manual under share/doc wins over the one beside the
  // executable.
  EXPECT_EQ(programfolder::ManualPage(t.bin), t.dir / "usr/share/doc/corvane/manual/index.html");
}

TEST(HelpAddress, LocalManualAsAFileAddressElseTheSite) {
  EXPECT_EQ(programinfo::HelpAddress(""), std::string(programinfo::kWebSite) + "index.php?page=60");
  // Spaces and '#' are percent-encoded and slashes are kept, behind three slashes for an empty
  // host.
  EXPECT_EQ(programinfo::HelpAddress("/opt/My Games #2/doc/index.html"),
            "file:///opt/My%20Games%20%232/doc/index.html");
}
