/*
 * Tests the main form as it starts under different settings and installed games, how its grid and
 * status bar follow resizing, and the About, Help and Exit menu commands. Each test makes its own
 * AppFixture. The fixture's Dialogs object records messages, shown forms and opened URLs instead
 * of showing them, and the expectations read those records.
 */
#include <gtest/gtest.h>

#include "lists/GridHelpers.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm3.h"

TEST(Startup, WithoutSettingsOrGame) {
  AppFixture app;
  TForm1& form = app.Start();
  // With no settings the game is UT2003. Not finding it gives one message and only the five fixed
  // tabs, and no Settings.ini is written.
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(app.Dialogs.Messages[0],
            "Can't Find Unreal Tournament 2003 on your system.\n            Change Game in Program Settings.");
  EXPECT_EQ(form.Caption, "Corvane v1.4.1 - Unreal Tournament 2003");
  EXPECT_EQ(form.PageControl1.Tabs, (std::vector<std::string>{"All", "List View", "Cache", "Archives", "Install Log"}));
  EXPECT_EQ(form.PageControl1.ActiveIndex, 0);
  EXPECT_EQ(form.GameEnv.MapsFolder, "");
  EXPECT_FALSE(Exists(app.Home / "Settings.ini"));
}

TEST(Startup, WithShippedSettingsAndAnInstalledGame) {
  AppFixture app;
  app.WriteShippedSettings();
  app.Registry.InstallUT2003(app.Game.Path());
  TForm1& form = app.Start();
  EXPECT_TRUE(app.Dialogs.Messages.empty());
  EXPECT_EQ(form.Caption, "Corvane v1.4.1 - Unreal Tournament 2003");
  // Shipped settings add the map-type tabs after the five fixed ones.
  EXPECT_EQ(form.PageControl1.Tabs, (std::vector<std::string>{"All", "List View", "Cache", "Archives", "Install Log",
                                                              "DM", "CTF", "BR", "DOM", "AS", "ONS", "VCTF"}));
  EXPECT_EQ(form.GameEnv.MapsFolder, app.Game / "Maps/");
  EXPECT_EQ(form.GameEnv.CacheFolder, app.Game / "Cache/");
  EXPECT_EQ(form.StringGrid1.Cell(1, 0), " Map Name");
  EXPECT_EQ(form.StringGrid1.ColWidth(3), 110);
}

TEST(Startup, UnrealTournamentChosenButOnlyTheOtherGameInstalled) {
  AppFixture app;
  app.WriteSettings("[Program]\r\nGame=0\r\n");
  app.Registry.InstallUT2003(app.Game.Path());
  TForm1& form = app.Start();
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  // The first 45 characters are the whole first line, its "\n" included.
  EXPECT_EQ(app.Dialogs.Messages[0].substr(0, 45), "Can't Find Unreal Tournament on your system.\n");
  EXPECT_EQ(form.Caption, "Corvane v1.4.1 - Unreal Tournament");
  // Game 0's install log is UTInstall.log under Home.
  EXPECT_EQ(form.InstallLogPath(), app.Home / "UTInstall.log");
}

TEST(Startup, ASecondCopyStartsNormally) {
  AppFixture first, second;
  first.Start();
  TForm1& form = second.Start();
  // The second copy, started while the first runs, shows the same five tabs.
  EXPECT_EQ(form.PageControl1.TabCount(), 5);
}

TEST(FormResize, ColumnsAndStatusPanelFollowTheWidth) {
  AppFixture app;
  TForm1& form = app.Start();
  StringGrid& g = form.StringGrid1;
  struct Case {
    int width, col1, col2, col3, panel0;
  } cases[] = {
      {627, 237, 200, 110, 450},  // the minimum: E is 0
      {927, 337, 300, 210, 600},  // 300 wider: +100 a column, +150 the panel
      {500, 337, 300, 210, 600},  // narrower than the minimum: widths stay
  };
  for (const auto& c : cases) {
    form.Width = c.width;
    form.FormResize();
    EXPECT_EQ(g.ColWidth(1), c.col1) << c.width;
    EXPECT_EQ(g.ColWidth(2), c.col2) << c.width;
    EXPECT_EQ(g.ColWidth(3), c.col3) << c.width;
    EXPECT_EQ(form.StatusBar1.Panel0Width, c.panel0) << c.width;
  }
}

TEST(FormResize, RowsFillTheHeightAndAScrollBarNarrowsColumnOne) {
  AppFixture app;
  TForm1& form = app.Start();
  StringGrid& g = form.StringGrid1;
  // 376 - 9 = 367 = 20 × 18 + 7, so 20 rows fit.
  g.Height = 369 + 7;  // 20 rows of 18 pixels and 16 left over
  form.FormResize();
  EXPECT_EQ(g.RowCount(), 20);
  // 367 % 18 = 7 and 7 + 22 = 29: the leftover pixels go to the header row.
  EXPECT_EQ(g.HeaderRowHeight, (376 - 9) % 18 + 22);
  EXPECT_EQ(g.ColWidth(1), 237);
  std::vector<std::string> lines(25, "m.ut2\t1\tdate");
  // 25 maps are more than the 20 visible rows, so RowCount becomes 26 with the header.
  form.ResetMainGrid(25);
  FillGrid(lines, g);
  form.FormResize();
  EXPECT_EQ(g.RowCount(), 26);
  // The vertical scroll bar takes 18 pixels from column 1: 237 becomes 219.
  EXPECT_EQ(g.ColWidth(1), 219);
}

TEST(MainMenu, AboutHelpAndExit) {
  AppFixture app;
  TForm1& form = app.Start();
  form.Run(&TForm1::About1Click);
  EXPECT_EQ(app.Dialogs.ShownForms.back(), "Form3");
  EXPECT_EQ(form.Form3->Caption, "About Corvane");
  EXPECT_EQ(form.Form3->Lines[8], "This is version 1.4.1");
  EXPECT_EQ(form.Form3->Lines[9], std::string(29, '-'));
  // This count includes the startup message about the missing game.
  const size_t before = app.Dialogs.Messages.size();  // the game not found at start
  form.Run(&TForm1::Help2Click);
  ASSERT_EQ(app.Dialogs.Urls.size(), 1u);
  // Without a local manual, Help opens a web page.
  EXPECT_NE(app.Dialogs.Urls[0].find("index.php?page=60"), std::string::npos);
  // With a local manual, Help needs no network.
  form.ManualPage = "/usr/share/doc/corvane/manual/index.html";
  form.Run(&TForm1::Help2Click);
  EXPECT_EQ(app.Dialogs.Urls.back(), "file:///usr/share/doc/corvane/manual/index.html");
  EXPECT_EQ(app.Dialogs.Messages.size(), before);  // opened: nothing to say

  // No program to open it: the user is told where the manual is.
  app.Dialogs.UrlsOpen = false;
  // With UrlsOpen false the open fails, and the message gives the manual's path on its own line.
  form.Run(&TForm1::Help2Click);
  ASSERT_EQ(app.Dialogs.Messages.size(), before + 1);
  EXPECT_NE(app.Dialogs.Messages.back().find("\n/usr/share/doc/corvane/manual/index.html"), std::string::npos);
  form.ManualPage.clear();
  // Without a local manual, the failure message gives the web address instead.
  form.Run(&TForm1::Help2Click);
  ASSERT_EQ(app.Dialogs.Messages.size(), before + 2);
  EXPECT_NE(app.Dialogs.Messages.back().find("index.php?page=60"), std::string::npos);

  form.Run(&TForm1::Exit1Click);
  // Exit only sets ExitRequested.
  EXPECT_TRUE(form.ExitRequested);
}
