/*
 * Checks that the [Program] section is read and written with two different sets of defaults: one
 * for a missing file and one for a file that lacks the key. It also checks the lookups of the
 * [Folders] and [FileTypes] sections. A final group checks that any first write to a missing
 * Settings.ini starts from the shipped settings, so the next load sees those values instead of the
 * no-key defaults.
 */
#include <gtest/gtest.h>

#include <functional>

#include "settings/FileTypeKeys.h"
#include "settings/GameLookup.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsFile.h"
#include "settings/ViewSettings.h"
#include "support/TestEnv.h"

TEST(ProgramSettings, NoFileGivesTheNoFileDefaults) {
  TempDir dir;
  ProgramSettings s;
  // Set beforehand to show that loading overwrites the field even when there is no file.
  s.Game = 42;
  LoadProgramSettings(s, dir / "Settings.ini");
  EXPECT_EQ(s.Game, 1);
  EXPECT_FALSE(s.InstallOlder);
  EXPECT_FALSE(s.ListViewStartupLoad);
  EXPECT_TRUE(s.CacheRemove);
  EXPECT_FALSE(Exists(dir / "Settings.ini"));  // start-up never creates it
}

TEST(ProgramSettings, FileWithoutProgramSectionGivesTheNoKeyDefaults) {
  TempDir dir;
  WriteFile(dir / "Settings.ini", "[FileTypes]\r\nDM=DeathMatch\r\n");
  ProgramSettings s;
  LoadProgramSettings(s, dir / "Settings.ini");
  // These differ from the no-file defaults in the test above: Game 0 instead of 1, and
  // InstallOlder and ListViewStartupLoad true.
  EXPECT_EQ(s.Game, 0);
  EXPECT_TRUE(s.InstallOlder);
  EXPECT_TRUE(s.ListViewStartupLoad);
  EXPECT_FALSE(s.CacheOverwrite);
}

TEST(ProgramSettings, ValuesAreReadWithTheirTypes) {
  struct Case {
    const char* game;
    int expected;
  } cases[] = {{"7", 7}, {"abc", 0}, {"0x10", 16}, {" 1 ", 1}, {"", 0}};
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "Settings.ini", std::string("[Program]\r\nGame=") + c.game + "\r\n");
    ProgramSettings s;
    LoadProgramSettings(s, dir / "Settings.ini");
    EXPECT_EQ(s.Game, c.expected) << c.game;
  }
}

TEST(ProgramSettings, ListViewFileIsTakenOnlyWithStartupLoad) {
  TempDir dir;
  WriteFile(dir / "Settings.ini", "[Program]\r\nListViewStartupLoad=0\r\nListViewFile=/x/a.mps\r\n");
  ProgramSettings s;
  LoadProgramSettings(s, dir / "Settings.ini");
  // With ListViewStartupLoad=0 the stored path is dropped even though the key is present.
  EXPECT_EQ(s.ListViewFile, "");
  WriteFile(dir / "Settings.ini", "[Program]\r\nListViewStartupLoad=1\r\nListViewFile=/x/a.mps\r\n");
  LoadProgramSettings(s, dir / "Settings.ini");
  EXPECT_EQ(s.ListViewFile, "/x/a.mps");
}

TEST(ProgramSettings, SaveWritesTheSevenKeysInOrder) {
  TempDir dir;
  ProgramSettings s;
  // -1 is written as it is. ZipFolder is not among the seven saved keys, so its value never
  // reaches the file.
  s.Game = -1;
  s.ZipFolder = "/never/written/";
  // The file exists beforehand, so the save changes it instead of starting from the shipped
  // settings.
  WriteFile(dir / "Settings.ini", "");
  SaveProgramSettings(s, dir / "Settings.ini");
  EXPECT_EQ(ReadFile(dir / "Settings.ini"),
            "[Program]\r\nCacheRemove=1\r\nListViewStartupLoad=0\r\nSmartInstall=1\r\nInstallOlder=0\r\n"
            "CacheOverwrite=0\r\nValidateArchives=1\r\nGame=-1\r\n");
}

TEST(DesignatedFolder, LooksUpTheExtensionThenDefaultThenHelp) {
  TempDir dir;
  std::string path = dir / "Settings.ini";
  EXPECT_EQ(DesignatedFolder(path, ".ut2"), "Help");  // no file at all
  // The key is matched regardless of case: ".UT2" answers ".ut2".
  WriteFile(path, "[Folders]\r\n.UT2=Maps\r\n.utx=\r\n");
  EXPECT_EQ(DesignatedFolder(path, ".ut2"), "Maps");
  // A key present with an empty value returns the empty string and does not fall through to
  // Default.
  EXPECT_EQ(DesignatedFolder(path, ".utx"), "");  // empty value, not Default
  // Without the key or a Default entry, the answer is "Help".
  EXPECT_EQ(DesignatedFolder(path, ".uax"), "Help");
  WriteFile(path, "[Folders]\r\n.UT2=Maps\r\nDefault=System\r\n");
  EXPECT_EQ(DesignatedFolder(path, ".uax"), "System");
  EXPECT_EQ(DesignatedFolder(path, ""), "System");  // no extension matches no key
}

TEST(ReadFileTypes, KeysInFileOrder) {
  TempDir dir;
  std::string path = dir / "Settings.ini";
  EXPECT_TRUE(ReadFileTypes(path).empty());
  // Keys keep their case and file order. Duplicates and keys with empty values are all listed.
  WriteFile(path, "[FileTypes]\r\nDM=DeathMatch\r\nctf=Capture\r\nBR=\r\nDM=again\r\n");
  EXPECT_EQ(ReadFileTypes(path), (std::vector<std::string>{"DM", "ctf", "BR", "DM"}));
}

// A file made by the first write would otherwise hold that key alone, and
// every other key would take its value for a file without it at the next
// start: the other game, older files installed over newer ones, no game
// types and no folders.
TEST(ProgramSettings, AWriteThatMakesTheFileStartsFromTheShippedOne) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
    const char* written;  // a line the file holds afterwards
  };
  const Case cases[] = {
      {"ZipFolder", [](const std::string& p) { WriteProgramKey(p, "ZipFolder", "/a/"); }, "ZipFolder=/a/"},
      {"ListViewFile", [](const std::string& p) { WriteProgramKey(p, "ListViewFile", "/l.mps"); },
       "ListViewFile=/l.mps"},
      {"MoveToTrash", [](const std::string& p) { SaveMoveToTrash(false, p); }, "MoveToTrash=0"},
      {"file type", [](const std::string& p) { WriteFileType(p, "ONS", "Onslaught"); }, "ONS=Onslaught"},
      {"map details", [](const std::string& p) { WriteMapDetailsVisible(p, false); }, "MapDetails=0"},
      {"game folder", [](const std::string& p) { StoreGameFolder(p, 1, "/games/ut2003"); },
       "UT2003GameFolder=/games/ut2003/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "Settings.ini";
    // Each case writes into a folder with no Settings.ini yet.
    c.write(path);
    EXPECT_NE(ReadFile(path).find(c.written), std::string::npos) << ReadFile(path);
    ProgramSettings s;
    LoadProgramSettings(s, path);
    // Game 1 and the false flags are the shipped values. A file holding only the written key would
    // have given Game 0 and InstallOlder true.
    EXPECT_EQ(s.Game, 1);
    EXPECT_FALSE(s.InstallOlder);
    EXPECT_FALSE(s.ListViewStartupLoad);
    EXPECT_EQ(ReadFileTypes(path).front(), "DM");
    EXPECT_EQ(DesignatedFolder(path, ".ut2"), "Maps");
    EXPECT_EQ(DesignatedFolder(path, ".utx"), "Textures");
  }

  // The dialog's write keeps its own values over the shipped ones; a game
  // folder stored for the other game keeps that game.
  TempDir dir;
  ProgramSettings changed;
  changed.InstallOlder = true;
  changed.Game = 0;
  // The file is missing here too, but the saved fields replace the shipped ones.
  SaveProgramSettings(changed, dir / "Settings.ini");
  ProgramSettings read;
  LoadProgramSettings(read, dir / "Settings.ini");
  EXPECT_TRUE(read.InstallOlder);
  EXPECT_EQ(read.Game, 0);
  TempDir other;
  // Storing a folder for game 0 makes that game the one read back. The key for game 1 is
  // UT2003GameFolder, and a trailing slash is added to the folder.
  StoreGameFolder(other / "Settings.ini", 0, "/games/ut");
  LoadProgramSettings(read, other / "Settings.ini");
  EXPECT_EQ(read.Game, 0);

  // A file that exists is changed, never filled up.
  TempDir existing;
  WriteFile(existing / "Settings.ini", "[Program]\r\nGame=1\r\n");
  WriteProgramKey(existing / "Settings.ini", "ZipFolder", "/a/");
  // The key is appended to the existing section; no shipped keys are added.
  EXPECT_EQ(ReadFile(existing / "Settings.ini"), "[Program]\r\nGame=1\r\nZipFolder=/a/\r\n");
}
