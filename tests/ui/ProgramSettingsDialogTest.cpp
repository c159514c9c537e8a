/*
 * Tests the program settings dialog, TForm6, against the [Program] section of Settings.ini in the
 * fixture's home folder. Start brings up the main form and shows the dialog, which loads its check
 * boxes and combo box from the settings. Each click handler then copies its control into the main
 * form's Settings and rewrites the section. ProgramSection cuts that section out of the file, so
 * the tests can check the keys' text and order. The tests cover defaults for missing keys, the
 * warning on InstallOlder, a game outside the combo box, switching among the three games and a
 * failing write.
 */
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm6.h"

namespace {

class ProgramSettingsDialog : public ::testing::Test {
 protected:
  // Each test starts from the fixture's prepared game.
  void SetUp() override { app.PrepareGame(); }
  TForm6& Start() {
    app.Start();
    // FormShow is called by hand, so the controls are loaded from the settings before the test
    // reads or changes them.
    app.Form().Form6->FormShow();
    return *app.Form().Form6;
  }
  std::string ProgramSection() {
    const std::string s = ReadFile(app.Home / "Settings.ini");
    // Adding 11, the length of "[Program]\r\n", gives the first key. The section ends at the next
    // '['; with none, substr runs to the end. Example: "[Program]\r\nGame=1\r\n[X]" gives
    // "Game=1\r\n".
    const size_t start = s.find("[Program]\r\n") + 11;
    return s.substr(start, s.find('[', start) - start);
  }
  AppFixture app;
};

}  // namespace

TEST_F(ProgramSettingsDialog, ShowingAndClosingLoadsTheControlsAndWritesNothing) {
  // SmartInstall, ListViewStartupLoad and InstallOlder are left out, so their boxes show defaults.
  app.WriteSettings("[Program]\r\nCacheRemove=0\r\nCacheOverwrite=1\r\nValidateArchives=0\r\nGame=1\r\n");
  const std::string before = ReadFile(app.Home / "Settings.ini");
  TForm6& d = Start();
  // CheckBox1, CheckBox5, CheckBox6 and ComboBox1 follow CacheRemove=0, CacheOverwrite=1,
  // ValidateArchives=0 and Game=1 from the file above.
  EXPECT_FALSE(d.CheckBox1);
  EXPECT_TRUE(d.CheckBox2);  // no key: SmartInstall true
  EXPECT_TRUE(d.CheckBox3);  // no key: ListViewStartupLoad true
  EXPECT_TRUE(d.CheckBox4);  // no key: InstallOlder true
  EXPECT_TRUE(d.CheckBox5);
  EXPECT_FALSE(d.CheckBox6);
  EXPECT_EQ(d.ComboBox1, 1);
  // Opening the dialog from the menu shows Form6, and the file stays byte for byte as it was.
  app.Form().ProgramSettings1Click();
  EXPECT_EQ(app.Dialogs.ShownForms.back(), "Form6");
  EXPECT_EQ(ReadFile(app.Home / "Settings.ini"), before);
}

TEST_F(ProgramSettingsDialog, EveryClickWritesTheSevenKeysInOrder) {
  TForm6& d = Start();
  d.CheckBox1 = false;
  d.CheckBox1Click();
  EXPECT_FALSE(app.Form().Settings.CacheRemove);
  // A single click rewrites the whole section, every key in this fixed order, not just the one
  // that changed.
  EXPECT_EQ(ProgramSection(),
            "CacheRemove=0\r\nListViewStartupLoad=0\r\nSmartInstall=1\r\nInstallOlder=0\r\nCacheOverwrite=0\r\n"
            "ValidateArchives=1\r\nSearchSubFolders=1\r\nGame=1\r\n");
  // Each box lands in its own key.
  struct Case {
    // Member pointers let one loop flip any box and call that box's own handler.
    bool TForm6::*box;
    void (TForm6::*click)();
    const char* key;
  } cases[] = {{&TForm6::CheckBox2, &TForm6::CheckBox2Click, "SmartInstall=0"},
               {&TForm6::CheckBox3, &TForm6::CheckBox3Click, "ListViewStartupLoad=1"},
               {&TForm6::CheckBox5, &TForm6::CheckBox5Click, "CacheOverwrite=1"},
               {&TForm6::CheckBox6, &TForm6::CheckBox6Click, "ValidateArchives=0"}};
  for (const auto& c : cases) {
    // Each box is inverted from what the first write left. SmartInstall goes 1 to 0,
    // ListViewStartupLoad 0 to 1, CacheOverwrite 0 to 1 and ValidateArchives 1 to 0.
    d.*c.box = !(d.*c.box);
    (d.*c.click)();
    // The trailing "\r\n" makes the match cover the whole value on its line.
    EXPECT_NE(ProgramSection().find(std::string(c.key) + "\r\n"), std::string::npos) << c.key;
  }
  const ProgramSettings& s = app.Form().Settings;
  EXPECT_TRUE(!s.SmartInstall && s.ListViewStartupLoad && s.CacheOverwrite && !s.ValidateArchives);
  // None of these boxes shows a message; only CheckBox4 warns.
  EXPECT_TRUE(app.Dialogs.Messages.empty());
}

TEST_F(ProgramSettingsDialog, OverridingSmartInstallWarnsOnlyWhenTicked) {
  TForm6& d = Start();
  d.CheckBox4 = true;
  d.CheckBox4Click();
  // Ticking CheckBox4 shows one note and saves InstallOlder=1.
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(app.Dialogs.Messages[0],
            "Note: This will allow overwriting of newer files!\nEven with Smart Install Enabled.");
  EXPECT_NE(ProgramSection().find("InstallOlder=1\r\n"), std::string::npos);
  d.CheckBox4 = false;
  d.CheckBox4Click();
  // Unticking adds no second message but still saves.
  EXPECT_EQ(app.Dialogs.Messages.size(), 1u);
  EXPECT_NE(ProgramSection().find("InstallOlder=0\r\n"), std::string::npos);
  EXPECT_FALSE(app.Form().Settings.InstallOlder);
}

TEST_F(ProgramSettingsDialog, AGameOutsideTheBoxShowsNoEntryAndSavesMinusOne) {
  // Game=3 lies beyond the combo box's entries.
  app.WriteSettings("[Program]\r\nGame=3\r\n");
  TForm6& d = Start();
  // -1 is the combo box with no entry selected.
  EXPECT_EQ(d.ComboBox1, -1);
  d.CheckBox1Click();
  // Any click saves the current combo value, so the -1 reaches the file.
  EXPECT_NE(ProgramSection().find("Game=-1\r\n"), std::string::npos);
  // A Game of -1 still gives the .ut2 extension.
  EXPECT_EQ(MapExtension(app.Form().Settings.Game), ".ut2");
}

TEST_F(ProgramSettingsDialog, ChangingToAnInstalledGameSwitchesFoldersViewAndCaption) {
  TempDir ut;
  WriteFile(ut / "Maps/CTF-Face.unr", "");
  WriteFile(app.Game / "Maps/CTF-Face.ut2", "");
  app.Registry.InstallUT(ut.Path());
  TForm6& d = Start();
  TForm1& f = app.Form();
  EXPECT_EQ(f.StringGrid1.Cell(1, 1), "CTF-Face.ut2");
  // Overwritten so the check below shows a game change replaces the folder instead of keeping it.
  f.GameEnv.MapsFolder = app.Home / "ChosenByMenu/";
  d.ComboBox1 = 0;
  d.ComboBox1Change();
  EXPECT_TRUE(app.Dialogs.Messages.empty());
  // Switching to game 0 moves both folders under ut, lists the .unr map and retitles the main
  // form.
  EXPECT_EQ(f.GameEnv.MapsFolder, ut / "Maps/");
  EXPECT_EQ(f.GameEnv.CacheFolder, ut / "Cache/");
  EXPECT_EQ(f.Settings.Game, 0);
  EXPECT_EQ(f.StringGrid1.Cell(1, 1), "CTF-Face.unr");
  EXPECT_EQ(f.Caption, "Corvane v1.4.1 - UnrealTournament");
  EXPECT_NE(ProgramSection().find("Game=0\r\n"), std::string::npos);
}

TEST_F(ProgramSettingsDialog, ChangingToAMissingGameKeepsTheFoldersAndSavesTheChoice) {
  WriteFile(app.Game / "Maps/CTF-Face.ut2", "");
  WriteFile(app.Game / "Maps/CTF-Old.unr", "");
  TForm6& d = Start();
  TForm1& f = app.Form();
  // Copied so the folders can be compared after the failed switch.
  const GameEnvironment before = f.GameEnv;
  d.ComboBox1 = 0;
  d.ComboBox1Change();
  // A missing game gets only a message. The folders stay, but the choice is still saved and the
  // caption changes.
  EXPECT_EQ(app.Dialogs.Messages, std::vector<std::string>{"Can't find Unreal Tournament installed on your system."});
  EXPECT_EQ(f.GameEnv.MapsFolder, before.MapsFolder);
  EXPECT_EQ(f.Settings.Game, 0);
  // The old game's Maps folder, filtered by the new game's extension.
  EXPECT_EQ(f.StringGrid1.Cell(1, 1), "CTF-Old.unr");
  EXPECT_EQ(f.Caption, "Corvane v1.4.1 - UnrealTournament");
  EXPECT_NE(ProgramSection().find("Game=0\r\n"), std::string::npos);

  // Switching back to game 1 restores its caption and its .ut2 listing.
  d.ComboBox1 = 1;
  d.ComboBox1Change();
  EXPECT_EQ(f.Caption, "Corvane v1.4.1 - UnrealTournament 2003");
  EXPECT_EQ(f.StringGrid1.Cell(1, 1), "CTF-Face.ut2");
}

TEST_F(ProgramSettingsDialog, TheThirdGameIsChosenShownAndServedWithItsOwnNames) {
  TempDir ut2004;
  WriteFile(ut2004 / "Maps/ONS-Torlan.ut2", "");
  WriteFile(ut2004 / "System/UT2004.ini", "");
  // Game 2 is found only through its registry key, set directly here.
  app.Registry.Keys[GameRegistryKey(2)] = ut2004.Path();
  TForm6& d = Start();
  TForm1& f = app.Form();
  d.ComboBox1 = 2;
  d.ComboBox1Change();
  EXPECT_TRUE(app.Dialogs.Messages.empty());
  EXPECT_EQ(f.GameEnv.MapsFolder, ut2004 / "Maps/");
  EXPECT_EQ(f.Settings.Game, 2);
  EXPECT_EQ(f.StringGrid1.Cell(1, 1), "ONS-Torlan.ut2");
  EXPECT_EQ(f.Caption, "Corvane v1.4.1 - UnrealTournament 2004");
  // The install log's name follows the game: UT2K4Install.log under Home for game 2.
  EXPECT_EQ(f.InstallLogPath(), app.Home / "UT2K4Install.log");
  EXPECT_NE(ProgramSection().find("Game=2\r\n"), std::string::npos);
  // Shown again from the saved value.
  d.ComboBox1 = -1;
  d.FormShow();
  EXPECT_EQ(d.ComboBox1, 2);
}

TEST_F(ProgramSettingsDialog, AnUnwritableSettingsFileFailsAfterTheRecordChanged) {
  TForm6& d = Start();
  // The hook fails every write, so saving Settings.ini throws files::FileError.
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Write; });
  d.CheckBox5 = true;
  try {
    d.CheckBox5Click();
    FAIL() << "no error";
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + (app.Home / "Settings.ini"));
  }
  // Settings already holds the new value when the write throws, while the file keeps
  // CacheOverwrite=0.
  EXPECT_TRUE(app.Form().Settings.CacheOverwrite);
  EXPECT_NE(ProgramSection().find("CacheOverwrite=0\r\n"), std::string::npos);
}
