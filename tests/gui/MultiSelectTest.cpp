// Several rows selected with Shift- and Ctrl-clicks (and Shift+arrows) in
// the real grid, and the commands that act on every one of them after one
// question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"

namespace {

// Each test prepares a game in SetUp and then calls Open. Open builds a real MainWindow over the
// form, and Click and Key drive the grid with synthetic mouse and key events, as a user would.
// Answers to questions are queued in app.Dialogs, and the question texts are read back from there.
class MultiSelect : public ::testing::Test {
 protected:
  void SetUp() override { app.PrepareGame(); }
  // TearDown runs before the fixture's members are destroyed, so the callback is cleared while
  // window still exists; form stays null if Open was never reached.
  void TearDown() override {
    // The map details worker may still hand a step over: not to this window.
    if (form) form->OnRepaint = nullptr;
  }
  // The order matters: OnRepaint is wired before show so every later render reaches this window,
  // and ZipFolder is set before PageControl1Change so the Archives tab lists app.Home/Archives.
  void Open(int tab) {
    form = &app.Start(false);
    window = std::make_unique<MainWindow>(*form);
    form->OnRepaint = [this] { window->Render(); };
    window->show();
    form->Settings.ZipFolder = app.Home / "Archives/";
    form->PageControl1.ActiveIndex = tab;
    window->Act(&TForm1::PageControl1Change);
    grid = window->findChild<QTableView*>("StringGrid1");
    // A fatal assertion in a helper returns only from Open, not from the test.
    ASSERT_NE(grid, nullptr);
  }
  // A click on the row's name with the modifiers held, as the mouse does it.
  void Click(const std::string& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Names sit in column 1 of the view's model; viewRow stays -1 when no row matches, and on
    // duplicate names the last match wins.
    int viewRow = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      if (grid->model()->index(r, 1).data().toString().toStdString() == name) viewRow = r;
    ASSERT_GE(viewRow, 0) << name;
    // The centre of the name cell, in viewport coordinates, which is where the view expects mouse
    // events.
    const QPointF at = grid->visualRect(grid->model()->index(viewRow, 1)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The press reports LeftButton as held and the release reports no button, as a real click
      // does; both carry the modifiers, so Ctrl toggles a row and Shift extends the range.
      QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
      QApplication::sendEvent(grid->viewport(), &event);
    }
  }
  // Only a key press is sent, to the view itself rather than its viewport, because the view
  // handles keyboard navigation.
  void Key(int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(grid, &press);
  }
  std::vector<std::string> SelectedNames() { return form->SelectedNames(); }
  // Every question asked so far, in order, so a test can compare the whole list or only its last
  // entry.
  std::vector<std::string> Questions() {
    std::vector<std::string> texts;
    for (const auto& q : app.Dialogs.Questions) texts.push_back(q.text);
    return texts;
  }

  AppFixture app;
  // Owned by app; window and grid live no longer than the fixture.
  TForm1* form = nullptr;
  std::unique_ptr<MainWindow> window;
  QTableView* grid = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(MultiSelect, ClicksAndShiftArrowsSelectAndTheSelectionFollowsSortAndFilter) {
  // The maps are written before Open so the first listing already holds them.
  for (const char* name : {"DM-A.ut2", "DM-B.ut2", "DM-C.ut2", "DM-D.ut2"})
    WriteFile(app.Game / ("Maps/" + std::string(name)), "m");
  Open(kTabAll);
  form->SortByColumn(1);
  // Render brings the view up to date with the sorted grid before any click.
  window->Render();

  Click("DM-A.ut2");
  EXPECT_EQ(SelectedNames(), Names{"DM-A.ut2"});
  Click("DM-C.ut2", Qt::ControlModifier);
  EXPECT_EQ(SelectedNames(), (Names{"DM-A.ut2", "DM-C.ut2"}));
  EXPECT_EQ(form->SelectedName(), "DM-C.ut2");  // the current row is the one clicked last
  Click("DM-A.ut2", Qt::ControlModifier);       // a second Ctrl-click drops it
  EXPECT_EQ(SelectedNames(), Names{"DM-C.ut2"});
  Click("DM-B.ut2");
  Click("DM-D.ut2", Qt::ShiftModifier);
  EXPECT_EQ(SelectedNames(), (Names{"DM-B.ut2", "DM-C.ut2", "DM-D.ut2"}));
  Click("DM-A.ut2");
  Key(Qt::Key_Down, Qt::ShiftModifier);
  // Shift+Down from DM-A extends the selection one row down, to DM-B.
  EXPECT_EQ(SelectedNames(), (Names{"DM-A.ut2", "DM-B.ut2"}));

  // Reversing the order moves the rows; the same maps stay selected and
  // the view shows them so.
  form->SortByColumn(1);
  // Sorting column 1 a second time reverses it, giving D, C, B, A.
  window->Render();
  EXPECT_EQ(form->StringGrid1.Cell(1, 1), "DM-D.ut2");
  // The selection keeps its two maps but is reported in the new row order, so B now comes before
  // A.
  EXPECT_EQ(SelectedNames(), (Names{"DM-B.ut2", "DM-A.ut2"}));
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 2);

  // The filter drops the rows it hides from the selection: no command acts
  // on a row the user cannot see.
  window->findChild<QLineEdit*>("GridFilter")->setText("b");
  // The filter "b" leaves only DM-B visible, so DM-A leaves the selection.
  EXPECT_EQ(SelectedNames(), Names{"DM-B.ut2"});
  window->findChild<QLineEdit*>("GridFilter")->setText("");
  Click("DM-C.ut2", Qt::ControlModifier);
  // Clearing the filter does not bring DM-A back; the Ctrl-click adds C, listed before B in the
  // reversed order.
  EXPECT_EQ(SelectedNames(), (Names{"DM-C.ut2", "DM-B.ut2"}));

  // A refresh lists the rows anew and starts from one selected row.
  window->Act(&TForm1::PageControl1Change);
  EXPECT_EQ(SelectedNames().size(), 1u);
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
}

TEST_F(MultiSelect, DeleteMapAsksOnceAndDeletesEverySelectedMap) {
  for (const char* name : {"DM-A.ut2", "DM-B.ut2", "DM-C.ut2"})
    WriteFile(app.Game / ("Maps/" + std::string(name)), "m");
  Open(kTabAll);
  Click("DM-A.ut2");
  Click("DM-C.ut2", Qt::ControlModifier);

  window->Act(&TForm1::DeleteMap1Click);  // No
  EXPECT_TRUE(Exists(app.Game / "Maps/DM-A.ut2"));
  EXPECT_EQ(form->StatusBar1.Panels[0], "Maps not Deleted.");

  app.Dialogs.Answers = {true};
  window->Act(&TForm1::DeleteMap1Click);
  // There are two identical texts: the refused call and the accepted one each asked once for both
  // maps, never once per map.
  EXPECT_EQ(Questions(), Names(2, "Are you sure you want to Delete 2 Maps ?"));
  EXPECT_FALSE(Exists(app.Game / "Maps/DM-A.ut2"));
  EXPECT_TRUE(Exists(app.Game / "Maps/DM-B.ut2"));
  EXPECT_FALSE(Exists(app.Game / "Maps/DM-C.ut2"));
  EXPECT_EQ(form->StatusBar1.Panels[0], "2 out of 2 Maps Deleted.");
  EXPECT_TRUE(form->LastOutcome.Succeeded());
  EXPECT_EQ(form->LastOutcome.Done, 2);
}

TEST_F(MultiSelect, InstallAndDeleteArchiveActOnEverySelectedArchive) {
  for (const char* name : {"a", "b", "c"})
    WriteFile(app.Home / ("Archives/" + std::string(name) + ".zip"),
              zipfixture::MakeZip({{"DM-" + std::string(name) + ".ut2", "map"}}));
  Open(kTabArchives);
  form->SortByColumn(1);
  window->Render();
  Click("a.zip");
  Click("c.zip", Qt::ShiftModifier);

  app.Dialogs.Answers = {true};
  window->Act(&TForm1::InstallZip1Click);
  // The install runs on a worker, so the checks below must wait for it to finish.
  app.WaitForWorkers();
  EXPECT_EQ(Questions(), Names{"Are you sure you want to install the 3 selected Archives ?"});
  for (const char* map : {"DM-a.ut2", "DM-b.ut2", "DM-c.ut2"})
    EXPECT_TRUE(Exists(app.Game / ("Maps/" + std::string(map)))) << map;
  // One run for the three.
  EXPECT_EQ(form->LastOutcome.Asked, 3);
  EXPECT_EQ(form->LastOutcome.Done, 3);
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");

  // The refresh reduces the selection to one row before the new picks are made.
  window->Act(&TForm1::PageControl1Change);
  Click("b.zip");
  Click("c.zip", Qt::ControlModifier);
  app.Dialogs.Answers = {true};
  window->Act(&TForm1::DeleteZip1Click);
  EXPECT_EQ(Questions().back(), "Are you sure you want to delete the 2 selected files?");
  EXPECT_TRUE(Exists(app.Home / "Archives/a.zip"));
  EXPECT_FALSE(Exists(app.Home / "Archives/b.zip"));
  EXPECT_FALSE(Exists(app.Home / "Archives/c.zip"));
  EXPECT_EQ(form->StatusBar1.Panels[0], "2 out of 2 Archives Deleted.");

  // One row: the question of a single archive, word for word.
  Click("a.zip");
  window->Act(&TForm1::DeleteZip1Click);
  EXPECT_EQ(Questions().back(), "Are you sure you want to delete the selected file?");
}

TEST_F(MultiSelect, ConvertAndDeleteFileActOnEverySelectedCacheFile) {
  // Cache.ini maps each cache name to a real file name, and each .uxx holds its own name as
  // content.
  WriteFile(app.Game / "Cache/Cache.ini", "[Cache]\r\nA=DM-Alpha.ut2\r\nB=Rocks.utx\r\nC=Song.ogg\r\nD=Keep.u\r\n");
  for (const char* name : {"A.uxx", "B.uxx", "C.uxx", "D.uxx"})
    WriteFile(app.Game / ("Cache/" + std::string(name)), name);
  Open(kTabCache);
  form->Settings.CacheRemove = true;
  Click("A");
  Click("C", Qt::ControlModifier);

  app.Dialogs.Answers = {true};
  window->Act(&TForm1::ConvertFile1Click);
  EXPECT_EQ(Questions(), Names{"Are you sure you want to convert the 2 selected files ?"});
  EXPECT_TRUE(Exists(app.Game / "Maps/DM-Alpha.ut2"));
  EXPECT_TRUE(Exists(app.Game / "Music/Song.ogg"));
  // Rocks.utx belongs to B, which was not selected.
  EXPECT_FALSE(Exists(app.Game / "Textures/Rocks.utx"));
  EXPECT_EQ(form->StatusBar1.Panels[0], "2 out of 2 Converted.");

  Click("B");
  // The question counts two, so the Shift range from B to D holds B and D only: C, converted while
  // CacheRemove was on, is no longer among the rows.
  Click("D", Qt::ShiftModifier);
  app.Dialogs.Answers = {true};
  window->Act(&TForm1::DeleteFile1Click);
  EXPECT_EQ(Questions().back(), "Are you sure you want to delete these 2 files ?");
  EXPECT_FALSE(Exists(app.Game / "Cache/B.uxx"));
  EXPECT_FALSE(Exists(app.Game / "Cache/D.uxx"));
  EXPECT_EQ(form->StatusBar1.Panels[0], "2 out of 2 Deleted.");
}
