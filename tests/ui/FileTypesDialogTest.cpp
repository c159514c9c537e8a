/*
 * Tests the File Types dialog against the main window. Set-up creates the game folders, registers
 * UT2003 there and places one CTF and one DM map; each test then writes its own Settings.ini
 * before starting. Answers to the dialog's two input boxes are queued on the scripted dialogs,
 * type then description. The tests check the dialog's grid, the main window's type tabs, its
 * status bar and the settings file.
 */
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"

namespace {

using Lines = std::vector<std::string>;

class FileTypesDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    app.MakeGameFolders();
    app.Registry.InstallUT2003(app.Game.Path());
    WriteFile(app.Game / "Maps/CTF-Face.ut2", "");
    WriteFile(app.Game / "Maps/DM-Rankin.ut2", "");
  }
  // The keys are appended as given, so they must bring their own CRLF line endings.
  void WriteTypes(const std::string& keys) { app.WriteSettings("[Program]\r\nGame=1\r\n[FileTypes]\r\n" + keys); }
  TForm2& Start() {
    app.Start();
    // Start() runs FormShow on the main window only, so the dialog's own FormShow is called here
    // to fill its grid.
    app.Form().Form2->FormShow();
    return *app.Form().Form2;
  }
  Lines TypeTabs() {
    const auto& tabs = app.Form().PageControl1.Tabs;
    // Only the tabs from kFirstTypeTab on are returned, e.g. {"DM", "CTF"} for two types.
    return Lines(tabs.begin() + kFirstTypeTab, tabs.end());
  }
  static Lines GridRows(const TForm2& d) {
    Lines rows;
    // Row 0 is the header, and rows with an empty first cell are skipped; each remaining row reads
    // as "number|type|description".
    for (int r = 1; r < d.StringGrid1.RowCount(); ++r)
      if (!d.StringGrid1.Cell(0, r).empty())
        rows.push_back(d.StringGrid1.Cell(0, r) + "|" + d.StringGrid1.Cell(1, r) + "|" + d.StringGrid1.Cell(2, r));
    return rows;
  }
  void Answer(std::optional<std::string> type, std::optional<std::string> description) {
    // Inputs are consumed in order, so the type is queued before the description; nullopt stands
    // for Cancel.
    app.Dialogs.Inputs.push_back(type);
    app.Dialogs.Inputs.push_back(description);
  }
  AppFixture app;
};

}  // namespace

TEST_F(FileTypesDialog, ShowsTheTypesOfTheSettingsFile) {
  WriteTypes("DM=DeathMatch\r\nBR=\r\n");
  TForm2& d = Start();
  EXPECT_EQ(d.Caption, "File Types");
  EXPECT_EQ(d.StringGrid1.Cell(1, 0), " Type");
  EXPECT_EQ(d.StringGrid1.Cell(2, 0), " Description");
  EXPECT_EQ(GridRows(d), (Lines{"1|DM|DeathMatch", "2|BR|"}));
  // The grid keeps 10 rows, a header and nine, even with only two types.
  EXPECT_EQ(d.StringGrid1.RowCount(), 10);
}

TEST_F(FileTypesDialog, AddingTheFirstTypeMakesItsTabAndListsItsMaps) {
  app.WriteSettings("[Program]\r\nGame=1\r\n");
  TForm1& f = app.Start();
  f.SelectTab(kTabListView);
  TForm2& d = *f.Form2;
  d.FormShow();
  EXPECT_TRUE(GridRows(d).empty());
  Answer("CTF", "Capture The Flag");
  d.AddFileType1Click();
  EXPECT_EQ(app.Dialogs.Prompts.at(0).caption, "New File Type");
  EXPECT_EQ(app.Dialogs.Prompts.at(0).prompt, "File Type : eg CTF");
  EXPECT_EQ(app.Dialogs.Prompts.at(1).prompt, "File Description : eg Capture The Flag");
  EXPECT_EQ(TypeTabs(), Lines{"CTF"});
  EXPECT_EQ(GridRows(d), Lines{"1|CTF|Capture The Flag"});
  EXPECT_EQ(f.PageControl1.ActiveIndex, kTabListView);  // no tab destroyed: the active tab stays
  EXPECT_EQ(f.StatusBar1.Panels[0], "Maps Reloaded.");
  // The section is made at the end of the file, with the one key.
  EXPECT_EQ(ReadFile(app.Home / "Settings.ini"), "[Program]\r\nGame=1\r\n[FileTypes]\r\nCTF=Capture The Flag\r\n");

  f.SelectTab(kTabAll);
  // With CTF the only type, the All tab lists just the CTF map of the two in Maps.
  ASSERT_EQ(f.StatusBar1.Panels[1], "1 Maps Found.");
  EXPECT_EQ(f.StringGrid1.Cell(1, 1), "CTF-Face.ut2");
}

TEST_F(FileTypesDialog, ChangesWhileTypeTabsExistLeaveAllActiveAndRefreshed) {
  WriteTypes("DM=DeathMatch\r\nCTF=Capture The Flag\r\n");
  TForm2& d = Start();
  TForm1& f = app.Form();
  f.SelectTab(kFirstTypeTab + 1);  // CTF
  // The type matches CTF regardless of case: the description is replaced, while the row keeps its
  // place and its spelling.
  Answer("ctf", "Flags");          // exists in other case: keeps its place
  d.AddFileType1Click();
  EXPECT_EQ(TypeTabs(), (Lines{"DM", "CTF"}));
  EXPECT_EQ(GridRows(d), (Lines{"1|DM|DeathMatch", "2|CTF|Flags"}));
  // A type change returns the main window to the All tab, here counting both maps.
  EXPECT_EQ(f.PageControl1.ActiveIndex, kTabAll);
  EXPECT_EQ(f.StatusBar1.Panels[1], "2 Maps Found.");

  f.SelectTab(kFirstTypeTab);  // DM
  d.StringGrid1.Row = 1;
  d.DeleteFileType1Click();
  EXPECT_EQ(TypeTabs(), Lines{"CTF"});
  EXPECT_EQ(GridRows(d), Lines{"1|CTF|Flags"});
  EXPECT_EQ(f.PageControl1.ActiveIndex, kTabAll);
  EXPECT_EQ(f.StatusBar1.Panels[1], "1 Maps Found.");
  EXPECT_EQ(f.StatusBar1.Panels[0], "Maps Reloaded.");
}

TEST_F(FileTypesDialog, DeletingTheOnlyTypeEmptiesEveryMapView) {
  WriteTypes("CTF=Capture The Flag\r\n");
  TForm2& d = Start();
  d.StringGrid1.Row = 1;
  d.DeleteFileType1Click();
  EXPECT_TRUE(TypeTabs().empty());
  EXPECT_TRUE(GridRows(d).empty());
  EXPECT_EQ(app.Form().StatusBar1.Panels[1], "0 Maps Found.");
  EXPECT_EQ(ReadFile(app.Home / "Settings.ini").find("CTF"), std::string::npos);
}

TEST_F(FileTypesDialog, CancelledOrEmptyAnswersAndEmptyRowsChangeNothing) {
  WriteTypes("DM=DeathMatch\r\n");
  TForm2& d = Start();
  const std::string before = ReadFile(app.Home / "Settings.ini");
  // Cancelling the type stops before the description prompt, so the second nullopt is left in the
  // queue and cleared below.
  Answer(std::nullopt, std::nullopt);
  d.AddFileType1Click();
  app.Dialogs.Inputs.clear();
  Answer("AS", std::nullopt);
  d.AddFileType1Click();
  Answer("AS", "");
  d.AddFileType1Click();
  d.StringGrid1.Row = 5;  // an empty row
  d.DeleteFileType1Click();
  EXPECT_EQ(ReadFile(app.Home / "Settings.ini"), before);
  EXPECT_EQ(TypeTabs(), Lines{"DM"});
  // One prompt for the cancelled add and two for each of the other two: 1 + 2 + 2.
  EXPECT_EQ(app.Dialogs.Prompts.size(), 5u);
}

TEST_F(FileTypesDialog, TypesAreTakenAsTyped) {
  WriteTypes("DM=DeathMatch\r\n");
  TForm2& d = Start();
  Answer("Team DM!", "Spaces & symbols = fine");
  d.AddFileType1Click();
  EXPECT_EQ(TypeTabs(), (Lines{"DM", "Team DM!"}));
  EXPECT_EQ(GridRows(d).back(), "2|Team DM!|Spaces & symbols = fine");
}

TEST_F(FileTypesDialog, TenTypesNeedTheScrollBar) {
  std::string keys;
  for (int i = 1; i <= 9; ++i) keys += "T" + std::to_string(i) + "=Type\r\n";
  WriteTypes(keys);
  TForm2& d = Start();
  EXPECT_EQ(d.StringGrid1.RowCount(), 10);
  // Ten rows fit without scrolling; an eleventh narrows the description column from 212 to 195,
  // and deleting it restores 212.
  EXPECT_EQ(d.StringGrid1.ColWidth(2), 212);
  Answer("T10", "Type");
  d.AddFileType1Click();
  EXPECT_EQ(d.StringGrid1.RowCount(), 11);
  EXPECT_EQ(d.StringGrid1.ColWidth(2), 195);
  EXPECT_EQ(d.StringGrid1.Cell(1, 10), "T10");
  d.StringGrid1.Row = 10;
  d.DeleteFileType1Click();
  EXPECT_EQ(d.StringGrid1.RowCount(), 10);
  EXPECT_EQ(d.StringGrid1.ColWidth(2), 212);
  EXPECT_EQ(d.StringGrid1.Cell(0, 10), "");
}

TEST_F(FileTypesDialog, AnUnwritableSettingsFileStopsAnAdd) {
  WriteTypes("DM=DeathMatch\r\n");
  TForm2& d = Start();
  TForm1& f = app.Form();
  f.SelectTab(kFirstTypeTab);
  // Every write through the files layer fails from here on; the fixture's destructor clears the
  // hook.
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Write; });
  Answer("CTF", "Capture The Flag");
  try {
    d.AddFileType1Click();
    FAIL() << "no error";
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + (app.Home / "Settings.ini"));
  }
  // After the failed write, tabs, active tab and grid are as before.
  EXPECT_EQ(TypeTabs(), Lines{"DM"});
  EXPECT_EQ(f.PageControl1.ActiveIndex, kFirstTypeTab);
  EXPECT_EQ(GridRows(d), Lines{"1|DM|DeathMatch"});
  // A delete that cannot be written fails without a word.
  d.StringGrid1.Row = 1;
  // The delete raises no exception although the write still fails, and the type stays.
  d.DeleteFileType1Click();
  EXPECT_EQ(TypeTabs(), Lines{"DM"});
}
