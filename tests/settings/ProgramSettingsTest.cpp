#include <gtest/gtest.h>

#include "settings/ProgramSettings.h"
#include "settings/SettingsFile.h"
#include "support/TestEnv.h"

TEST(ProgramSettings, NoFileGivesTheNoFileDefaults) {
  TempDir dir;
  ProgramSettings s;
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
  EXPECT_EQ(s.ListViewFile, "");
  WriteFile(dir / "Settings.ini", "[Program]\r\nListViewStartupLoad=1\r\nListViewFile=/x/a.mps\r\n");
  LoadProgramSettings(s, dir / "Settings.ini");
  EXPECT_EQ(s.ListViewFile, "/x/a.mps");
}

TEST(ProgramSettings, SaveWritesTheSevenKeysInOrder) {
  TempDir dir;
  ProgramSettings s;
  s.Game = -1;
  s.ZipFolder = "/never/written/";
  SaveProgramSettings(s, dir / "Settings.ini");
  EXPECT_EQ(ReadFile(dir / "Settings.ini"),
            "[Program]\r\nCacheRemove=1\r\nListViewStartupLoad=0\r\nSmartInstall=1\r\nInstallOlder=0\r\n"
            "CacheOverwrite=0\r\nValidateArchives=1\r\nGame=-1\r\n");
}

TEST(DesignatedFolder, LooksUpTheExtensionThenDefaultThenHelp) {
  TempDir dir;
  std::string path = dir / "Settings.ini";
  EXPECT_EQ(DesignatedFolder(path, ".ut2"), "Help");  // no file at all
  WriteFile(path, "[Folders]\r\n.UT2=Maps\r\n.utx=\r\n");
  EXPECT_EQ(DesignatedFolder(path, ".ut2"), "Maps");
  EXPECT_EQ(DesignatedFolder(path, ".utx"), "");  // empty value, not Default
  EXPECT_EQ(DesignatedFolder(path, ".uax"), "Help");
  WriteFile(path, "[Folders]\r\n.UT2=Maps\r\nDefault=System\r\n");
  EXPECT_EQ(DesignatedFolder(path, ".uax"), "System");
  EXPECT_EQ(DesignatedFolder(path, ""), "System");  // no extension matches no key
}

TEST(ReadFileTypes, KeysInFileOrder) {
  TempDir dir;
  std::string path = dir / "Settings.ini";
  EXPECT_TRUE(ReadFileTypes(path).empty());
  WriteFile(path, "[FileTypes]\r\nDM=DeathMatch\r\nctf=Capture\r\nBR=\r\nDM=again\r\n");
  EXPECT_EQ(ReadFileTypes(path), (std::vector<std::string>{"DM", "ctf", "BR", "DM"}));
}
