// The Check Maps window: the rows found so far, the check's progress, and
// the selected row's map in the details panel beside them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTreeWidget>

#include "mapinfo/PackageWriter.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm13.h"
#include "ui/qt/FormViews.h"

// The check is started as run 7 over 3 maps. The batch below carries the same id and ends the run
// with one row.
TEST(Form13View, RowsArriveWhileOpenAndASelectedRowShowsItsMap) {
  AppFixture app;
  app.PrepareGame();
  mapinfo::MapPackagePlan plan;
  plan.title = "Lacking";
  plan.needs = {{"Gone", "", "Texture", "Rock"}};
  WriteFile(app.Game / "Maps/DM-Lacks.ut2", mapinfo::MakeMapPackage(plan));
  TForm1& form = app.Start(false);
  TForm13& check = *form.Form13;
  check.Start(7, 3);

  std::unique_ptr<QDialog> view = CreateForm13View(check, nullptr);
  view->show();
  QApplication::processEvents();
  auto* grid = view->findChild<QTableView*>("StringGrid1");
  auto* label = view->findChild<QLabel*>("Label1");
  ASSERT_TRUE(grid && label);
  EXPECT_EQ(label->text(), "Checking 0 of 3 maps...");

  mapinfo::MapCheckResult batch;
  batch.id = 7;
  // A row holds the map's file name and the packages it needs, and the grid shows the needs joined
  // by a comma in column 2.
  batch.rows = {{"DM-Lacks.ut2", {"Gone", "Engine"}, ""}};
  batch.checked = 3;
  batch.done = true;
  form.MapChecksRead(batch);
  QApplication::processEvents();
  EXPECT_EQ(label->text(), "1 of 3 maps need packages that are missing.");
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "DM-Lacks.ut2");
  EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "Gone, Engine");

  grid->selectRow(0);
  auto* needs = view->findChild<QTreeWidget*>("MapNeeds");
  ASSERT_NE(needs, nullptr);
  // The selected map's details load in the background, so events are pumped until the needs tree
  // holds its two items.
  ASSERT_TRUE(app.Queue.PumpUntil([&] {
    QApplication::processEvents();
    return needs->topLevelItemCount() == 2;
  }));
  EXPECT_EQ(needs->topLevelItem(0)->text(2), "missing");
  EXPECT_EQ(form.MapDetails.Details.title, "Lacking");
  // The view is destroyed first, then work started by the selection is waited for before the
  // fixture is torn down.
  view.reset();
  app.WaitForWorkers();
}
