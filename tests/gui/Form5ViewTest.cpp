/*
 * Shows a search's hits in the Qt view of TForm5 and checks that the grid and labels carry the
 * rows, the search text and the hit count. It also checks that resizing the window flows back into
 * the form's width, grid height and visible row count.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "lists/GridHelpers.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm5.h"
#include "ui/qt/FormViews.h"

TEST(Form5View, ShowsTheHitsAndFollowsItsSize) {
  AppFixture app;
  TForm1& form = app.Start(false);
  TForm5& results = *form.Form5;
  results.ShowResults({"DM-Foo.ut2\t10\t01/02/2003", "DM-Bar.ut2\t11\t01/02/2003"}, "dm");

  std::unique_ptr<QDialog> view = CreateForm5View(results, nullptr);
  view->show();
  QApplication::processEvents();
  auto* grid = view->findChild<QTableView*>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "DM-Bar.ut2");
  QStringList labels;
  for (auto* l : view->findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains("dm"));
  EXPECT_TRUE(labels.contains("2"));

  view->resize(650, 500);
  QApplication::processEvents();
  EXPECT_EQ(results.Width, 650);
  EXPECT_EQ(results.StringGrid1.Height, grid->height());
  EXPECT_EQ(results.StringGrid1.RowCount(), VisibleRows(results.StringGrid1));
  // Column 3 gets a third of the width beyond 530, on top of 121: for 650 that is 40 + 121 = 161.
  EXPECT_EQ(grid->columnWidth(3), (650 - 530) / 3 + 121);
}
