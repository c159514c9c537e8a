/*
 * Tests the main form's map details panel against a game folder that holds one readable map
 * package and one file that is not a package. Each test builds GameWithMaps, selects a row by file
 * name, then pumps the app's queue until the panel reaches the expected Show state, since the
 * details are read off the window's thread and arrive later. The tests cover reading, reading
 * again after a file's time changes, hiding on other tabs and through the menu setting, and a
 * burst of selections that ends on the last one.
 */
#include <gtest/gtest.h>

#include "mapinfo/PackageWriter.h"
#include "platform/MainThread.h"
#include "settings/ViewSettings.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"

using Show = mapinfo::MapDetailsPanel::Show;

namespace {

// Both files get the same time value, and DM-B holds plain text, so reading it must end in
// NoDetails with no message dialog.
struct GameWithMaps {
  AppFixture app;
  TForm1* form = nullptr;
  GameWithMaps() {
    app.PrepareGame();
    mapinfo::MapPackagePlan plan;
    plan.title = "First";
    WriteFileWithTime(app.Game / "Maps/DM-A.ut2", mapinfo::MakeMapPackage(plan), 1000000000);
    WriteFileWithTime(app.Game / "Maps/DM-B.ut2", "text, not a package", 1000000000);
    form = &app.Start();
  }
  void Select(const std::string& name) {
    // The scan starts at row 1 and leaves Row at the last row whose column 1 equals name; with no
    // match Row stays as it was, and the details shown are for that row.
    for (int r = 1; r < form->StringGrid1.RowCount(); ++r)
      if (form->StringGrid1.Cell(1, r) == name) form->StringGrid1.Row = r;
    form->ShowSelectedMapDetails();
  }
  bool WaitFor(Show show) {
    return app.Queue.PumpUntil([&] { return form->MapDetails.Showing == show; });
  }
};

}  // namespace

TEST(MapDetailsPanel, ReadOnTheWorkerOncePerSizeAndDate) {
  GameWithMaps g;
  g.Select("DM-A.ut2");
  EXPECT_EQ(g.form->MapDetails.Showing, Show::Loading);  // the window never waits for a read
  ASSERT_TRUE(g.WaitFor(Show::Details));
  EXPECT_EQ(g.form->MapDetails.Details.title, "First");
  EXPECT_EQ(g.form->MapDetails.Text(),
            "First\nby Test Author\n2-4 players\nDM-A.ut2\nGUID 5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A");

  g.Select("DM-B.ut2");
  ASSERT_TRUE(g.WaitFor(Show::NoDetails));
  EXPECT_EQ(g.form->MapDetails.Text(), "DM-B.ut2\nNo details");
  EXPECT_TRUE(g.app.Dialogs.Messages.empty());

  // Read before: shown at once. Changed since: read again.
  g.app.WaitForWorkers();
  g.Select("DM-A.ut2");
  EXPECT_EQ(g.form->MapDetails.Showing, Show::Details);
  mapinfo::MapPackagePlan plan;
  plan.title = "Second";
  // The new contents carry a time 500 past the first, so the remembered details no longer match
  // and selecting DM-A again must lead to a fresh read that shows "Second".
  WriteFileWithTime(g.app.Game / "Maps/DM-A.ut2", mapinfo::MakeMapPackage(plan), 1000000500);
  g.Select("DM-B.ut2");
  g.Select("DM-A.ut2");
  ASSERT_TRUE(g.app.Queue.PumpUntil([&] { return g.form->MapDetails.Details.title == "Second"; }));
}

TEST(MapDetailsPanel, OnlyMapTabsWhileShownAndTheChoiceIsKept) {
  GameWithMaps g;
  g.Select("DM-A.ut2");
  ASSERT_TRUE(g.WaitFor(Show::Details));
  g.form->SelectTab(kTabCache);
  g.form->ShowSelectedMapDetails();
  EXPECT_EQ(g.form->MapDetails.Showing, Show::Nothing);
  g.form->SelectTab(kTabAll);
  g.Select("DM-A.ut2");
  EXPECT_EQ(g.form->MapDetails.Showing, Show::Details);

  g.form->Run(&TForm1::MapDetails1Click);
  EXPECT_FALSE(g.form->MapDetailsVisible);
  EXPECT_EQ(g.form->MapDetails.Showing, Show::Nothing);
  EXPECT_FALSE(ReadMapDetailsVisible(g.app.Home / "Settings.ini"));
  // The setting is a section of its own; the others are as they were.
  EXPECT_NE(ReadFile(g.app.Home / "Settings.ini").find("[View]\r\nMapDetails=0"), std::string::npos);
  g.form->Run(&TForm1::MapDetails1Click);
  EXPECT_TRUE(ReadMapDetailsVisible(g.app.Home / "Settings.ini"));
  EXPECT_EQ(g.form->MapDetails.Showing, Show::Details);
}

TEST(MapDetailsPanel, ManySelectionsWhileReadingEndWithTheLastOne) {
  GameWithMaps g;
  // Odd i selects DM-A and even i DM-B, so the selections alternate far faster than a read can
  // finish; only the final selection may decide what is shown.
  for (int i = 0; i < 200; ++i) g.Select(i % 2 ? "DM-A.ut2" : "DM-B.ut2");
  g.Select("DM-A.ut2");
  ASSERT_TRUE(g.app.Queue.WaitForWorkers());
  EXPECT_EQ(g.form->MapDetails.Showing, Show::Details);
  EXPECT_EQ(g.form->MapDetails.FileName, "DM-A.ut2");
  EXPECT_EQ(mainthread::ActiveWorkers(), 0);  // no thread is kept once nothing waits
}
