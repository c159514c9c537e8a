/*
 * Tests for the map grid of the main form: the All tab, one tab per map type, and the List View
 * tab fed from .mps files. They also cover saving lists, the folder menu items and sorting by
 * column. The fixture writes a Maps folder in which only some names have a known type prefix and a
 * map extension, with sizes and times chosen so each grid column is predictable. The Rows helper
 * reads columns 1 to 3 of the filled rows and checks that column 0 numbers them from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"

namespace {

using Lines = std::vector<std::string>;

// A UT2003 installation with the shipped settings (types DM, CTF, BR, DOM,
// AS) and a Maps folder with maps of every kind.
class MapViews : public ::testing::Test {
 protected:
  void SetUp() override {
    app.PrepareGame();
    // This time shows in the grid as "05/17/2003 14:03:09".
    const int64_t t = dates::ToUnixTime(dates::FromParts(2003, 5, 17, 14, 3, 9));
    WriteFileWithTime(maps("ctf-face.ut2"), "12345", t);  // prefix in other case
    WriteFileWithTime(maps("DM-Rankin.ut2"), "1", t);
    WriteFileWithTime(maps(".CTF-Hidden.ut2"), "", t);  // no prefix: the dot comes first
    // An upper-case extension is still listed; a date with no time of day shows without a clock
    // part.
    WriteFileWithTime(maps("BR-Hidden.UT2"), "123", dates::ToUnixTime(dates::FromParts(2004, 1, 2)));
    // These four files are left out: another extension, the other game's extension, no type
    // prefix, and a sub-folder.
    WriteFile(maps("CTF-Notes.txt"), "other extension");
    WriteFile(maps("CTF-Old.unr"), "the other game's map");
    WriteFile(maps("Plain.ut2"), "no type prefix");
    WriteFile(maps("Sub/CTF-Deep.ut2"), "in a sub-folder");
  }
  std::string maps(const std::string& name) { return app.Game / ("Maps/" + name); }

  // The grid's filled rows, columns 1 to 3, sorted (folders list in any order).
  static Lines Rows(const TForm1& f, bool sort = true) {
    Lines rows;
    const StringGrid& g = f.StringGrid1;
    // Stops at the first row with an empty number cell, since the grid can hold more rows than are
    // filled.
    for (int r = 1; r < g.RowCount() && !g.Cell(0, r).empty(); ++r) {
      EXPECT_EQ(g.Cell(0, r), std::to_string(r));
      rows.push_back(g.Cell(1, r) + "|" + g.Cell(2, r) + "|" + g.Cell(3, r));
    }
    if (sort) std::sort(rows.begin(), rows.end());
    return rows;
  }
  static int TabIndex(const TForm1& f, const std::string& caption) {
    const auto& tabs = f.PageControl1.Tabs;
    // Gives the tab count if no tab has that caption.
    return static_cast<int>(std::find(tabs.begin(), tabs.end(), caption) - tabs.begin());
  }

  AppFixture app;
};

}  // namespace

TEST_F(MapViews, AllTabListsTheGamesMapsWithAKnownPrefix) {
  TForm1& f = app.Start();
  // Only three of the fixture's files are listed; .CTF-Hidden.ut2 and Plain.ut2 are left out.
  EXPECT_EQ(Rows(f), (Lines{"BR-Hidden.UT2|3|01/02/2004", "DM-Rankin.ut2|1|05/17/2003 14:03:09",
                            "ctf-face.ut2|5|05/17/2003 14:03:09"}));
  EXPECT_EQ(f.StatusBar1.Panels[1], "3 Maps Found.");
  EXPECT_EQ(f.StatusBar1.Panels[0], "All Maps.");
  EXPECT_EQ(f.StringGrid1.Cell(1, 0), " Map Name");
}

TEST_F(MapViews, TypeTabListsTheMapsOfItsPrefix) {
  WriteFile(maps("CTF-Face2.ut2"), "");
  // Prefixes are matched on the leading letters and without regard to case, so CTFX-Odd and
  // ctf-face both count as CTF.
  WriteFile(maps("CTFX-Odd.ut2"), "");  // starts with CTF as well
  TForm1& f = app.Start();
  f.SelectTab(TabIndex(f, "CTF"));
  Lines names;
  for (const auto& row : Rows(f)) names.push_back(row.substr(0, row.find('|')));
  // The sorted rows put upper-case names first.
  EXPECT_EQ(names, (Lines{"CTF-Face2.ut2", "CTFX-Odd.ut2", "ctf-face.ut2"}));
  EXPECT_EQ(f.StatusBar1.Panels[1], "3 Maps Found.");
  EXPECT_EQ(f.StatusBar1.Panels[0], "CTF Maps.");
  f.SelectTab(TabIndex(f, "AS"));
  EXPECT_TRUE(Rows(f).empty());
  EXPECT_EQ(f.StatusBar1.Panels[1], "0 Maps Found.");
}

TEST_F(MapViews, UnrealTournamentListsOnlyItsOwnMaps) {
  // Game 0 with only the CTF type lists only the .unr map.
  app.WriteSettings("[Program]\r\nGame=0\r\n[FileTypes]\r\nCTF=Capture The Flag\r\n");
  app.Registry.InstallUT(app.Game.Path());
  TForm1& f = app.Start();
  ASSERT_EQ(Rows(f).size(), 1u);
  EXPECT_EQ(f.StringGrid1.Cell(1, 1), "CTF-Old.unr");
}

TEST_F(MapViews, MissingMapsFolderOrNoTypesListNothing) {
  // A game root without a Maps folder lists nothing.
  app.Registry.InstallUT2003(app.Game / "nowhere");
  TForm1& f = app.Start();
  EXPECT_TRUE(Rows(f).empty());
  EXPECT_EQ(f.StatusBar1.Panels[1], "0 Maps Found.");

  app.Registry.InstallUT2003(app.Game.Path());
  // With no FileTypes section, no maps are listed and the form has 5 tabs.
  app.WriteSettings("[Program]\r\nGame=1\r\n");
  TForm1& g = app.Start();
  EXPECT_TRUE(Rows(g).empty());
  EXPECT_EQ(g.PageControl1.TabCount(), 5);
}

TEST_F(MapViews, ReloadMapsRefreshesTheActiveTabAndCounts) {
  TForm1& f = app.Start();
  WriteFile(maps("AS-New.ut2"), "");
  f.StatusBar1.Panels[0] = "something else";
  // The reload picks up the new AS map and overwrites the status text.
  f.ReloadMaps1Click();
  EXPECT_EQ(Rows(f).size(), 4u);
  EXPECT_EQ(f.StatusBar1.Panels[1], "4 Maps Found.");
  EXPECT_EQ(f.StatusBar1.Panels[0], "Maps Reloaded.");
}

TEST_F(MapViews, ManyMapsGiveOneRowEachAndANarrowerNameColumn) {
  for (int i = 0; i < 40; ++i) WriteFile(maps("DM-Map" + std::to_string(i) + ".ut2"), "");
  TForm1& f = app.Start();
  // 40 new maps and the fixture's 3 make 43 rows under the header.
  EXPECT_EQ(f.StringGrid1.RowCount(), 44);  // 43 maps and the header
  // At this row count the name column is 18 narrower than 237.
  EXPECT_EQ(f.StringGrid1.ColWidth(1), 237 - 18);
  EXPECT_EQ(f.StatusBar1.Panels[1], "43 Maps Found.");
}

TEST_F(MapViews, SavedListReopensWithTheSameRowsInOrder) {
  TForm1& f = app.Start();
  const Lines shown = Rows(f, false);
  const std::string list = app.Home / "lists/mine.mps";
  std::filesystem::create_directories(app.Home / "lists");
  app.Dialogs.SaveChoices.push_back(list);
  f.Run(&TForm1::SaveList1Click);
  EXPECT_EQ(f.StatusBar1.Panels[1], "3 Maps Saved to File.");
  const FileDialogOptions& save = app.Dialogs.SaveDialogs.at(0);
  EXPECT_EQ(save.title, "Save Current Maps List.");
  EXPECT_EQ(save.filter, "Maps List (*.mps)|*.mps");
  EXPECT_EQ(save.defaultExt, "mps");
  EXPECT_TRUE(save.overwritePrompt);
  const std::string text = ReadFile(list);
  // One CRLF-ended line per map, 3 in all.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(f.Settings.ListViewFile, "");  // saving does not change the list in use

  app.Dialogs.OpenChoices.push_back(list);
  f.Run(&TForm1::OpenList1Click);
  // Opening a list switches to the List View tab, shows the rows in file order, and stores the
  // file in Settings.ini.
  EXPECT_EQ(f.PageControl1.ActiveIndex, kTabListView);
  EXPECT_EQ(Rows(f, false), shown);
  EXPECT_EQ(f.StatusBar1.Panels[1], "3 Maps Found.");
  EXPECT_EQ(f.StatusBar1.Panels[0], "List View Maps.");
  EXPECT_EQ(f.Settings.ListViewFile, list);
  EXPECT_NE(ReadFile(app.Home / "Settings.ini").find("ListViewFile=" + list + "\r\n"), std::string::npos);
  const FileDialogOptions& open = app.Dialogs.OpenDialogs.at(0);
  EXPECT_EQ(open.title, "Load Maps List.");
  EXPECT_EQ(open.filter, "Maps List (*.mps)|*.mps");
  EXPECT_TRUE(open.fileMustExist && open.hideReadOnly);

  f.SelectTab(kTabAll);
  // Leaving and reselecting the tab reads the file again and gives the same rows.
  f.SelectTab(kTabListView);  // the tab shows the file again on every refresh
  EXPECT_EQ(Rows(f, false), shown);
}

TEST_F(MapViews, SavingAnEmptyGridWritesAnEmptyFile) {
  TForm1& f = app.Start();
  f.SelectTab(TabIndex(f, "AS"));
  app.Dialogs.SaveChoices.push_back(app.Home / "empty.mps");
  f.Run(&TForm1::SaveList1Click);
  // Zero rows write zero bytes.
  EXPECT_EQ(ReadFile(app.Home / "empty.mps"), "");
  EXPECT_EQ(f.StatusBar1.Panels[1], "0 Maps Saved to File.");
}

TEST_F(MapViews, ListFilesAreReadByTheTextLineRules) {
  TForm1& f = app.Start();
  struct Case {
    const char* name;
    std::string content;
    Lines rows;
  } cases[] = {
      {"crlf", "DM-A.ut2\t1\td1\r\nCTF-B.ut2\t2\td2\r\n", {"DM-A.ut2|1|d1", "CTF-B.ut2|2|d2"}},
      {"lf", "DM-A.ut2\t1\td1\nCTF-B.ut2\t2\td2\n", {"DM-A.ut2|1|d1", "CTF-B.ut2|2|d2"}},
      {"cr", "DM-A.ut2\t1\td1\rCTF-B.ut2\t2\td2", {"DM-A.ut2|1|d1", "CTF-B.ut2|2|d2"}},
      {"nul",
       std::string("DM-A.ut2\t1\td1\r\nCTF-B.ut2\t2") + '\0' + "\td2\r\nDM-C.ut2\t3\td3\r\n",
       {"DM-A.ut2|1|d1", "CTF-B.ut2||"}},
      {"tabs",
       "DM-NoTab.ut2\r\nDM-One.ut2\t5\r\nDM-Extra.ut2\t5\td\tmore\r\n\r\n",
       {"||", "DM-One.ut2||", "DM-Extra.ut2|5|d\tmore"}},
      {"others", "Plain.ut2\t1\td\r\nDM-Old.unr\t1\td\r\nnot a map list\r\n", {}},
      {"binary", std::string("\x01\xff\xfe\tDM\x80\x81\x82", 10), {}},
  };
  for (const auto& c : cases) {
    const std::string path = app.Home / (std::string(c.name) + ".mps");
    WriteFile(path, c.content);
    app.Dialogs.OpenChoices.push_back(path);
    f.Run(&TForm1::OpenList1Click);
    EXPECT_EQ(Rows(f, false), c.rows) << c.name;
    EXPECT_EQ(f.StatusBar1.Panels[1], std::to_string(c.rows.size()) + " Maps Found.") << c.name;
  }
  // None of these files raises an error.
  EXPECT_TRUE(app.Dialogs.Errors.empty());
}

TEST_F(MapViews, OpeningAListFromTheInstallLogTabShowsTheMapGrid) {
  TForm1& f = app.Start();
  f.PageControl1.ActiveIndex = kTabInstallLog;
  f.Panel1Visible = true;
  f.StringGrid1.SetCell(1, 0, " Something Else");
  WriteFile(app.Home / "a.mps", "DM-A.ut2\t1\td\r\n");
  app.Dialogs.OpenChoices.push_back(app.Home / "a.mps");
  // Opened from the Install Log tab, the form hides the panel, restores the map popup menu and the
  // map header, and shows the list.
  f.OpenList1Click();
  EXPECT_EQ(f.PageControl1.ActiveIndex, kTabListView);
  EXPECT_FALSE(f.Panel1Visible);
  EXPECT_EQ(f.GridPopupMenu, GridMenu::Maps);
  EXPECT_EQ(f.StringGrid1.Cell(1, 0), " Map Name");
  EXPECT_EQ(Rows(f), Lines{"DM-A.ut2|1|d"});
}

TEST_F(MapViews, AVanishedListShowsNothingAndIsNotStored) {
  TForm1& f = app.Start();
  const std::string before = ReadFile(app.Home / "Settings.ini");
  app.Dialogs.OpenChoices.push_back(app.Home / "gone.mps");
  f.OpenList1Click();
  EXPECT_EQ(f.PageControl1.ActiveIndex, kTabListView);
  EXPECT_TRUE(Rows(f).empty());
  EXPECT_EQ(f.StatusBar1.Panels[1], "File not Found.");
  EXPECT_EQ(f.StatusBar1.Panels[0], "List View Maps.");
  // The missing file is kept for this run, but Settings.ini stays as it was.
  EXPECT_EQ(f.Settings.ListViewFile, app.Home / "gone.mps");
  EXPECT_EQ(ReadFile(app.Home / "Settings.ini"), before);

  f.SelectTab(kTabListView);
  // Reselecting the tab reads the missing file again and counts zero.
  EXPECT_EQ(f.StatusBar1.Panels[1], "0 Maps Found.");
}

TEST_F(MapViews, CancelledDialogsChangeNothing) {
  TForm1& f = app.Start();
  const std::string before = ReadFile(app.Home / "Settings.ini");
  const Lines rows = Rows(f);
  const GameEnvironment env = f.GameEnv;
  // Nothing is queued, so every dialog is cancelled; only the three folder items open browsers.
  f.OpenList1Click();
  f.SaveList1Click();
  f.MapsFolder1Click();
  f.CacheFolder1Click();
  f.ZipedMapsFoder1Click();
  EXPECT_EQ(app.Dialogs.FolderBrowsers.size(), 3u);
  EXPECT_EQ(f.PageControl1.ActiveIndex, kTabAll);
  EXPECT_EQ(Rows(f), rows);
  EXPECT_EQ(f.GameEnv.MapsFolder, env.MapsFolder);
  EXPECT_EQ(f.GameEnv.CacheFolder, env.CacheFolder);
  EXPECT_EQ(f.Settings.ZipFolder, "");
  EXPECT_EQ(ReadFile(app.Home / "Settings.ini"), before);
}

TEST_F(MapViews, ClearListViewForgetsTheListForThisRunOnly) {
  WriteFile(app.Home / "a.mps", "DM-A.ut2\t1\td\r\n");
  // Start-up takes the remembered list over; the tab shows it when selected.
  std::string settings = ShippedSettingsText();
  // 21 is the length of "ListViewStartupLoad=0", which is replaced along with the stored list
  // path.
  settings.replace(settings.find("ListViewStartupLoad=0"), 21,
                   "ListViewStartupLoad=1\r\nListViewFile=" + (app.Home / "a.mps"));
  app.WriteSettings(settings);
  TForm1& f = app.Start();
  const Lines all = Rows(f);
  f.ClearListView1Click();
  EXPECT_EQ(Rows(f), all);  // the All tab is left as it was
  f.SelectTab(kTabListView);
  EXPECT_TRUE(Rows(f).empty());
  EXPECT_EQ(f.StatusBar1.Panels[1], "0 Maps Found.");

  // Clearing touched neither Settings.ini nor the stored list, so a new start shows it again.
  TForm1& again = app.Start();  // the next start brings the list back
  again.SelectTab(kTabListView);
  EXPECT_EQ(Rows(again), Lines{"DM-A.ut2|1|d"});
  again.StatusBar1.Panels[0] = "kept";
  again.ClearListView1Click();
  EXPECT_TRUE(Rows(again).empty());
  // Clearing leaves the first status panel as it was.
  EXPECT_EQ(again.StatusBar1.Panels[0], "kept");
}

TEST_F(MapViews, FolderItemsChangeTheirFolder) {
  TForm1& f = app.Start();
  WriteFile(app.Home / "Other/AS-Elsewhere.ut2", "");
  app.Dialogs.FolderChoices.push_back(app.Home / "Other");
  f.MapsFolder1Click();
  // The browser opens at the current Maps folder; a choice without a trailing delimiter gets one.
  EXPECT_EQ(app.Dialogs.FolderBrowsers.at(0), (std::pair<std::string, std::string>{"Maps Folder", app.Game / "Maps/"}));
  EXPECT_EQ(f.GameEnv.MapsFolder, app.Home / "Other/");
  EXPECT_EQ(Rows(f).size(), 1u);
  EXPECT_EQ(f.StatusBar1.Panels[0], "Maps Reloaded.");

  app.Dialogs.FolderChoices.push_back(app.Home / "Cache2/");
  f.CacheFolder1Click();
  EXPECT_EQ(app.Dialogs.FolderBrowsers.at(1).first, "Cache Folder");
  EXPECT_EQ(f.GameEnv.CacheFolder, app.Home / "Cache2/");

  const std::string before = ReadFile(app.Home / "Settings.ini");
  EXPECT_EQ(before.find("ZipFolder"), std::string::npos);
  app.Dialogs.FolderChoices.push_back(app.Home / "Zips");
  // Only the archives folder is written to Settings.ini, with a trailing delimiter.
  f.ZipedMapsFoder1Click();
  EXPECT_EQ(app.Dialogs.FolderBrowsers.at(2).first, "Archives Folder");
  EXPECT_EQ(f.Settings.ZipFolder, app.Home / "Zips/");
  EXPECT_NE(ReadFile(app.Home / "Settings.ini").find("ZipFolder=" + (app.Home / "Zips/") + "\r\n"), std::string::npos);
  // Maps and Cache folders are not stored.
  EXPECT_EQ(ReadFile(app.Home / "Settings.ini").find("Other"), std::string::npos);
}

TEST_F(MapViews, AListThatCannotBeWrittenIsReported) {
  TForm1& f = app.Start();
  const std::string list = app.Home / "locked.mps";
  WriteFile(list, "old content\r\n");
  // Only writes to this list fail, so the old file and the count panel stay as they were.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Write && path == list; });
  app.Dialogs.SaveChoices.push_back(list);
  f.StatusBar1.Panels[1] = "before";
  f.Run(&TForm1::SaveList1Click);
  EXPECT_EQ(app.Dialogs.Errors.size(), 1u);
  EXPECT_EQ(f.StatusBar1.Panels[1], "before");
  EXPECT_EQ(ReadFile(list), "old content\r\n");
}

TEST_F(MapViews, AColumnSortHoldsThroughRefreshesAndTheSavedListKeepsItsOrder) {
  TForm1& f = app.Start();
  f.StringGrid1.Row = 1;
  const std::string selected = f.SelectedName();
  // The three rows sort by size in ascending order, and the selected name stays on its row.
  f.SortByColumn(2);  // sizes: 1, 3, 5 bytes
  EXPECT_EQ(Rows(f, false), (Lines{"DM-Rankin.ut2|1|05/17/2003 14:03:09", "BR-Hidden.UT2|3|01/02/2004",
                                   "ctf-face.ut2|5|05/17/2003 14:03:09"}));
  EXPECT_EQ(f.SelectedName(), selected);  // the selection follows its row
  // A second sort on the same column reverses the order, and the order holds through a reload.
  f.SortByColumn(2);
  f.Run(&TForm1::ReloadMaps1Click);
  const Lines reversed = {"ctf-face.ut2|5|05/17/2003 14:03:09", "BR-Hidden.UT2|3|01/02/2004",
                          "DM-Rankin.ut2|1|05/17/2003 14:03:09"};
  EXPECT_EQ(Rows(f, false), reversed);
  EXPECT_EQ(f.StatusBar1.Panels[1], "3 Maps Found.");

  const std::string list = app.Home / "sorted.mps";
  app.Dialogs.SaveChoices.push_back(list);
  f.Run(&TForm1::SaveList1Click);
  // The saved list follows the grid's current order, not the folder order.
  EXPECT_EQ(ReadFile(list),
            "ctf-face.ut2\t5\t05/17/2003 14:03:09\r\nBR-Hidden.UT2\t3\t01/02/2004\r\nDM-Rankin.ut2\t1\t05/17/2003 "
            "14:03:09\r\n");
  // The order holds on the other views too, the list view included.
  app.Dialogs.OpenChoices.push_back(list);
  f.Run(&TForm1::OpenList1Click);
  EXPECT_EQ(Rows(f, false), reversed);
}
