/*
 * Checks the dialog built from a TForm7 by CreateFormView. The dialog shows the form's label and
 * grid cells and keeps a minimum size, and resizing it passes the new sizes back into the form.
 * When the form holds map details, the dialog gets a details panel beside its list, while the
 * form's own width stays at its designed size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm7.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/MapDetailsView.h"

TEST(Form7View, ShowsTheEntriesAndFitsColumnsToItsWidth) {
  AppFixture app;
  TForm1& form = app.Start(false);
  TForm7& window = *form.Form7;
  window.Label2 = "pack.zip";
  // The cell written at column 1, row 1 is read back from the model at row 0, column 1, so form
  // row 1 is the model's first row.
  window.StringGrid1.SetCell(0, 1, "1");
  window.StringGrid1.SetCell(1, 1, "DM-Deck.ut2");
  std::unique_ptr<QDialog> view = CreateFormView(window, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Zip Info");
  EXPECT_EQ(view->minimumSize(), QSize(481, 307));
  auto* label = view->findChild<QLabel*>("Label2");
  auto* grid = view->findChild<QTableView*>("StringGrid1");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(label->text(), "pack.zip");
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "DM-Deck.ut2");
  EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), " Ratio");

  view->show();
  // This grows the dialog by 100 pixels each way from its 481 by 307 minimum; the form's Width
  // follows, and the grid's height and header height are taken from the shown widgets.
  view->resize(581, 407);
  QApplication::processEvents();
  EXPECT_EQ(window.Width, 581);
  EXPECT_EQ(window.StringGrid1.Height, grid->height());
  EXPECT_EQ(grid->columnWidth(2), 100);
  EXPECT_EQ(grid->horizontalHeader()->height(), window.StringGrid1.HeaderRowHeight);
}

TEST(Form7View, TheArchivesMapStandsBesideTheListWhichKeepsItsSize) {
  AppFixture app;
  TForm1& form = app.Start(false);
  TForm7& window = *form.Form7;
  mapinfo::MapDetails details;
  details.title = "Packed";
  details.author = "Ann";
  details.screenshot.width = details.screenshot.height = 4;
  // The screenshot is 4 by 4 pixels at 4 RGBA bytes each, so 64 bytes, every one 200.
  details.screenshot.rgba.assign(64, 200);
  window.MapDetails.Set("DM-Packed.ut2", details);
  std::unique_ptr<QDialog> view = CreateFormView(window, nullptr);
  view->show();
  QApplication::processEvents();
  auto* panel = view->findChild<QWidget*>("MapDetails");
  auto* text = view->findChild<QLabel*>("MapDetailsText");
  auto* picture = view->findChild<QLabel*>("MapScreenshot");
  auto* grid = view->findChild<QTableView*>("StringGrid1");
  ASSERT_TRUE(panel && text && picture && grid);
  EXPECT_TRUE(panel->isVisible());
  // Only the dialog widens, by the panel's fixed width; the form still reports the designed 481.
  EXPECT_EQ(view->width(), 481 + MapDetailsView::kWidth);
  EXPECT_EQ(window.Width, 481);
  // In the dialog's coordinates, the panel's left edge lies to the right of the grid's right edge.
  EXPECT_GT(panel->mapTo(view.get(), QPoint(0, 0)).x(), grid->mapTo(view.get(), QPoint(grid->width(), 0)).x());
  EXPECT_TRUE(text->text().startsWith("Packed\nby Ann"));
  EXPECT_FALSE(picture->pixmap().isNull());
}
