/*
 * Drives MainWindow over a TForm1 started by AppFixture, and checks what the window shows and what
 * reaches the form. The tests cover tab and menu captions, geometry at the first size and after
 * resizes, the About dialog, the map details panel, heading sorts, the filter box, keyboard
 * shortcuts, the layout kept in Window.ini, and bold installed archives. Each test starts the form
 * with app.Start(false), builds the window, shows it, and often runs FormShow through Act. Where
 * OnRepaint points at the window, it is cleared before the window goes away.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>

#include "mapinfo/PackageWriter.h"
#include "settings/ViewSettings.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm3.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/MapDetailsView.h"

namespace {

// Separators come out as "-", so an expected list also pins where each separator stands among the
// captions.
QStringList MenuCaptions(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) out << (a->isSeparator() ? "-" : a->text());
  return out;
}

}  // namespace

TEST(MainWindow, RendersTabsMenusGridAndStatus) {
  AppFixture app;
  app.PrepareGame();
  TForm1& form = app.Start(false);
  MainWindow window(form);
  // A 256 by 256 size among the icon's sizes marks the program's own icon.
  EXPECT_TRUE(window.windowIcon().availableSizes().contains(QSize(256, 256)));  // the program's own icon
  window.show();
  window.Act(&TForm1::FormShow);

  auto* tabs = window.findChild<QTabBar*>("PageControl1");
  ASSERT_NE(tabs, nullptr);
  QStringList captions;
  for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
  EXPECT_EQ(captions, (QStringList{"All", "List View", "Cache", "Archives", "Install Log", "DM", "CTF", "BR", "DOM",
                                   "AS", "ONS", "VCTF"}));
  EXPECT_EQ(window.windowTitle(), "Corvane v1.4.1 - Unreal Tournament 2003");

  QStringList menus;
  for (QAction* a : window.menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Options", "&View", "&Help"}));
  EXPECT_EQ(MenuCaptions(window.menuBar()->actions()[0]->menu()),
            (QStringList{"&Open List View File", "&Save Current List", "-", "&Exit"}));
  EXPECT_EQ(MenuCaptions(window.menuBar()->actions()[1]->menu()),
            (QStringList{"&Maps Folder", "&Cache Folder", "&Archives Folder", "&Game Folder...", "&File Types", "-",
                         "&Program Settings"}));

  auto* grid = window.findChild<QTableView*>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), " Map Name");
  EXPECT_EQ(grid->columnWidth(0), 30);

  // Selecting a tab from the window runs the dispatcher.
  tabs->setCurrentIndex(4);
  // Index 4 is "Install Log" in the caption list above; the tab bar's change reaches the form's
  // ActiveIndex and shows Panel1.
  EXPECT_EQ(form.PageControl1.ActiveIndex, 4);
  EXPECT_TRUE(form.Panel1Visible);
}

// At its first size the grid is 585 by 369 at (16, 40): 20 rows of 18
// pixels fit and the header row keeps 22; every control grows with the window.
TEST(MainWindow, LaidOutAsDesignedAtTheFirstSizeAndAnchoredToTheEdges) {
  AppFixture app;
  TForm1& form = app.Start(false);
  MainWindow window(form);
  window.show();
  auto* grid = window.findChild<QTableView*>("StringGrid1");
  auto* tabArea = window.findChild<QTabBar*>("PageControl1")->parentWidget();
  auto* tree = window.findChild<QTreeView*>("TreeView1");
  ASSERT_TRUE(grid && tabArea && tree);
  // The map details panel stands beside the designed area, which keeps its
  // places and sizes.
  const int extra = window.DetailsWidth();
  EXPECT_GT(extra, 0);
  EXPECT_EQ(window.size(), QSize(627 + extra, 496));
  const QPoint offCentre =
      window.frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 1);  // centred on the desktop
  EXPECT_EQ(tabArea->geometry(), QRect(8, 8, 604, 409));
  EXPECT_EQ(grid->geometry(), QRect(16, 40, 585, 369));
  EXPECT_EQ(tree->geometry(), QRect(8, 8, 441, 353));
  EXPECT_EQ(form.StringGrid1.Height, 369);
  EXPECT_EQ(form.StringGrid1.HeaderRowHeight, 22);
  EXPECT_EQ(form.StringGrid1.RowCount(), 20);

  // The window grows by 100 by 50, and the tab area and grid grow by exactly that, so they stay
  // anchored to all four edges.
  window.resize(727 + extra, 546);
  EXPECT_EQ(tabArea->geometry(), QRect(8, 8, 704, 459));
  EXPECT_EQ(grid->geometry(), QRect(16, 40, 685, 419));
  EXPECT_EQ(form.StringGrid1.Height, 419);
}

TEST(MainWindow, ResizingFeedsTheGridArithmetic) {
  AppFixture app;
  TForm1& form = app.Start(false);
  MainWindow window(form);
  window.show();
  // The details panel's width is added, so the form sees 927 as its own width.
  window.resize(927 + window.DetailsWidth(), 600);
  EXPECT_EQ(form.Width, 927);
  // The first status panel gets half the extra width over 626 plus 450: (927 - 626) / 2 is 150 by
  // integer division, so 600.
  EXPECT_EQ(form.StatusBar1.Panel0Width, (927 - 626) / 2 + 450);
  EXPECT_EQ(form.StringGrid1.ColWidth(2), 300);
}

TEST(AboutView, FixedSizeCloseBoxOnlyAndThePictureCloses) {
  AppFixture app;
  TForm1& form = app.Start(false);
  std::unique_ptr<QDialog> view = CreateFormView(*form.Form3, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "About Corvane");
  // Equal minimum and maximum sizes fix the dialog's size.
  EXPECT_EQ(view->minimumSize(), QSize(437, 324));
  EXPECT_EQ(view->maximumSize(), QSize(437, 324));
  const Qt::WindowFlags flags = view->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));

  // Each line of the text stands whole on a line of its own.
  auto* text = view->findChild<QPlainTextEdit*>();
  ASSERT_NE(text, nullptr);
  view->show();
  // Each entry of Lines becomes one text block, and both scroll ranges at 0 show that all the text
  // fits without wrapping or scrolling.
  EXPECT_EQ(text->document()->blockCount(), static_cast<int>(form.Form3->Lines.size()));
  EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);

  bool closed = false;
  form.Form3->OnClose = [&] { closed = true; };
  QLabel* picture = nullptr;
  // The picture label has no name to search by, so it is found by its 216 by 246 size.
  for (QLabel* label : view->findChildren<QLabel*>())
    if (label->size() == QSize(216, 246)) picture = label;
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap().isNull());
  // A left press alone on the picture is enough for the form's OnClose to run.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), picture->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &press);
  EXPECT_TRUE(closed);
}

TEST(MainWindow, TheSelectedMapsDetailsShowBesideTheGridAndTheViewMenuHidesThem) {
  AppFixture app;
  app.PrepareGame();
  mapinfo::MapPackagePlan plan;
  plan.title = "Sunny Towers";
  plan.author = "Ann Mapper";
  WriteFile(app.Game / "Maps/DM-Sunny.ut2", mapinfo::MakeMapPackage(plan));
  WriteFile(app.Game / "Maps/DM-Text.ut2", "not a package");
  TForm1& form = app.Start(false);
  MainWindow window(form);
  form.OnRepaint = [&window] { window.Render(); };
  window.show();
  auto* grid = window.findChild<QTableView*>("StringGrid1");
  auto* panel = window.findChild<QWidget*>("MapDetails");
  auto* text = window.findChild<QLabel*>("MapDetailsText");
  auto* picture = window.findChild<QLabel*>("MapScreenshot");
  ASSERT_TRUE(grid && panel && text && picture);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_GE(panel->geometry().left(), grid->geometry().right());

  // The first row is selected at the start, and its details come.
  const int sunny = form.StringGrid1.Cell(1, 1) == "DM-Sunny.ut2" ? 0 : 1;
  // The other row is selected first, so selecting sunny is a real change even if it was already
  // the selected row.
  grid->selectRow(1 - sunny);
  grid->selectRow(sunny);
  ASSERT_EQ(form.StringGrid1.Cell(1, sunny + 1), "DM-Sunny.ut2");
  // The details arrive through the fixture's queue, so it is pumped until the title shows; on
  // failure the text shown is printed.
  ASSERT_TRUE(app.Queue.PumpUntil([&] { return text->text().contains("Sunny Towers"); })) << text->text().toStdString();
  EXPECT_TRUE(text->text().contains("Ann Mapper"));
  EXPECT_TRUE(text->text().contains("2-4 players"));
  EXPECT_TRUE(text->text().contains("GUID 5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A"));
  EXPECT_FALSE(picture->pixmap().isNull());
  // What the map needs: the game folder has no Engine.u, so it is missing,
  // and marked.
  auto* needs = window.findChild<QTreeWidget*>("MapNeeds");
  ASSERT_NE(needs, nullptr);
  EXPECT_TRUE(needs->isVisible());
  ASSERT_EQ(needs->topLevelItemCount(), 1);
  EXPECT_EQ(needs->topLevelItem(0)->text(0), "Engine");
  EXPECT_EQ(needs->topLevelItem(0)->text(1), "Class");
  EXPECT_EQ(needs->topLevelItem(0)->text(2), "missing");
  EXPECT_TRUE(needs->topLevelItem(0)->font(0).bold());
  EXPECT_GE(needs->geometry().top(), text->geometry().bottom());

  grid->selectRow(1 - sunny);
  // DM-Text.ut2 is not a package, so the panel says "No details", drops the picture and hides the
  // needs list, and no message box is raised.
  ASSERT_TRUE(app.Queue.PumpUntil([&] { return text->text().contains("No details"); }));
  EXPECT_TRUE(picture->pixmap().isNull());
  EXPECT_FALSE(needs->isVisible());
  EXPECT_TRUE(app.Dialogs.Messages.empty());

  // Hidden from the View menu: the window gives the panel's room back,
  // and the next start remembers.
  const int wide = window.width();
  window.Act(&TForm1::MapDetails1Click);
  EXPECT_FALSE(panel->isVisible());
  // Hiding the panel gives its fixed width back, and the form's Width then equals the whole
  // window's width.
  EXPECT_EQ(window.width(), wide - MapDetailsView::kWidth);
  EXPECT_EQ(form.Width, window.width());
  // The hidden state is written to Settings.ini at once, which is how the next start remembers it.
  EXPECT_FALSE(ReadMapDetailsVisible(app.Home / "Settings.ini"));
  // The lambda refers to window, which is destroyed before the fixture that owns the form.
  form.OnRepaint = nullptr;
}

namespace {
// It sends a press and then a release to the header's viewport, 5 pixels into the section and at
// half the header's height; the release carries no held buttons.
void ClickHeading(QTableView* grid, int column) {
  QHeaderView* header = grid->horizontalHeader();
  const QPointF at(header->sectionViewportPosition(column) + 5, header->height() / 2);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &event);
  }
}
}  // namespace

TEST(MainWindow, ClickingAHeadingSortsTheRowsAndASecondClickReverses) {
  AppFixture app;
  app.PrepareGame();
  // The sizes are 11, 1 and 10 bytes, and the names differ in case, so the sort by name ignores
  // case while the sort by size compares numbers.
  WriteFile(app.Game / "Maps/DM-b.ut2", "12345678901");
  WriteFile(app.Game / "Maps/dm-A.ut2", "9");
  WriteFile(app.Game / "Maps/DM-c.ut2", "1234567890");
  TForm1& form = app.Start(false);
  MainWindow window(form);
  window.show();
  window.Act(&TForm1::FormShow);
  auto* grid = window.findChild<QTableView*>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  auto shown = [grid] {
    QStringList names;
    for (int r = 0; r < 3; ++r) names << grid->model()->index(r, 1).data().toString();
    return names;
  };
  ClickHeading(grid, 1);
  EXPECT_EQ(shown(), (QStringList{"dm-A.ut2", "DM-b.ut2", "DM-c.ut2"}));
  EXPECT_TRUE(grid->horizontalHeader()->isSortIndicatorShown());
  ClickHeading(grid, 2);  // sizes as numbers: 1 < 10 < 11 bytes
  EXPECT_EQ(shown(), (QStringList{"dm-A.ut2", "DM-c.ut2", "DM-b.ut2"}));
  // A second click on the same heading reverses the order, and the header's indicator turns
  // descending.
  ClickHeading(grid, 2);
  EXPECT_EQ(shown(), (QStringList{"DM-b.ut2", "DM-c.ut2", "dm-A.ut2"}));
  EXPECT_EQ(grid->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  // A refresh keeps the order.
  window.Act(&TForm1::ReloadMaps1Click);
  EXPECT_EQ(shown(), (QStringList{"DM-b.ut2", "DM-c.ut2", "dm-A.ut2"}));
}

TEST(MainWindow, TypingInTheFilterNarrowsTheGridAndCountsTheMatches) {
  AppFixture app;
  app.PrepareGame();
  for (const char* name : {"DM-Face.ut2", "CTF-face2.ut2", "DM-Rankin.ut2"})
    WriteFile(app.Game / (std::string("Maps/") + name), "x");
  TForm1& form = app.Start(false);
  MainWindow window(form);
  window.show();
  window.Act(&TForm1::FormShow);
  auto* grid = window.findChild<QTableView*>("StringGrid1");
  auto* filter = window.findChild<QLineEdit*>("GridFilter");
  auto* count = window.findChild<QLabel*>("GridFilterCount");
  ASSERT_TRUE(grid && filter && count);
  const std::string status = form.StatusBar1.Panels[1];
  // The selection is moved onto DM-Rankin.ut2, which the filter will hide, so the test can see it
  // move to a shown row.
  form.StringGrid1.Row = 0;
  while (form.SelectedName() != "DM-Rankin.ut2") ++form.StringGrid1.Row;
  // Render carries the form's new row into the view before typing starts.
  window.Render();
  // Each character is sent as its own key press carrying text, as typing does. "FAC" also matches
  // "face2", so matching ignores case.
  for (QChar c : QString("FAC")) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(filter, &key);
  }
  EXPECT_EQ(filter->text(), "FAC");
  ASSERT_EQ(grid->model()->rowCount(), 2);
  QStringList names;
  for (int r = 0; r < 2; ++r) names << grid->model()->index(r, 1).data().toString();
  names.sort();
  EXPECT_EQ(names, (QStringList{"CTF-face2.ut2", "DM-Face.ut2"}));
  EXPECT_EQ(count->text(), "2 of 3");
  EXPECT_EQ(form.StatusBar1.Panels[1], status);  // the status keeps its text
  // The hidden selected row gives way to the first shown one.
  EXPECT_EQ(QString::fromStdString(form.SelectedName()), grid->model()->index(0, 1).data().toString());

  // A shown row selects its own grid row, and a refresh keeps the filter.
  grid->setCurrentIndex(grid->model()->index(1, 1));
  EXPECT_EQ(QString::fromStdString(form.SelectedName()), grid->model()->index(1, 1).data().toString());
  // ReloadMaps1Click rebuilds the grid, but the filter text stays and still narrows it to two
  // rows.
  window.Act(&TForm1::ReloadMaps1Click);
  EXPECT_EQ(grid->model()->rowCount(), 2);
  filter->clear();
  // With the filter cleared, at least the three written maps come back, and the match count is
  // blanked.
  EXPECT_GE(grid->model()->rowCount(), 3);
  EXPECT_EQ(count->text(), "");
}

// Keys go through the application's shortcuts first, as typed keys do.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {
// The key is first offered as a shortcut override; if a shortcut takes it, no key press is sent,
// as with keys typed for real.
void PressKey(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  if (qt_sendShortcutOverrideEvent(focus, 0, key, mods, QString(), false, 1)) return;
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(focus, &press);
}
}  // namespace

TEST(MainWindow, KeysChangeTabsRefreshSearchDeleteAndLeaveTheGrid) {
  AppFixture app;
  app.PrepareGame();
  WriteFile(app.Game / "Maps/DM-One.ut2", "x");
  TForm1& form = app.Start(false);
  MainWindow window(form);
  window.show();
  window.Act(&TForm1::FormShow);
  // The window is made active, since window-level shortcuts only fire in the active window.
  QApplication::setActiveWindow(&window);
  auto* grid = window.findChild<QTableView*>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  grid->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), grid);
  const int tabs = form.PageControl1.TabCount();

  struct Step {
    int key;
    Qt::KeyboardModifiers mods;
    int tab;
  };
  // Ctrl+Tab and Ctrl+PageDown step forward, Ctrl+Shift+Backtab and Ctrl+PageUp step back. PageUp
  // from tab 0 wraps to the last tab, and Ctrl+Tab from the last tab wraps to 0.
  const Step steps[] = {
      {Qt::Key_Tab, Qt::ControlModifier, 1},
      {Qt::Key_PageDown, Qt::ControlModifier, 2},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
      {Qt::Key_PageUp, Qt::ControlModifier, 0},
      {Qt::Key_PageUp, Qt::ControlModifier, tabs - 1},  // round the end
      {Qt::Key_Tab, Qt::ControlModifier, 0},
  };
  // Each step checks that the form's index and the tab bar's index agree.
  for (const Step& s : steps) {
    PressKey(s.key, s.mods);
    EXPECT_EQ(form.PageControl1.ActiveIndex, s.tab) << s.key;
    EXPECT_EQ(window.findChild<QTabBar*>("PageControl1")->currentIndex(), s.tab);
  }

  // The map is written after the first scan, so "2 Maps Found." can only come from F5 reloading.
  WriteFile(app.Game / "Maps/DM-Two.ut2", "x");
  PressKey(Qt::Key_F5);
  EXPECT_EQ(form.StatusBar1.Panels[1], "2 Maps Found.");

  grid->setFocus();
  PressKey(Qt::Key_Delete);  // asks first; the scripted answer is No
  ASSERT_EQ(app.Dialogs.Questions.size(), 1u);
  // The scripted No leaves the selected map's file on disk.
  EXPECT_TRUE(std::filesystem::exists(app.Game / ("Maps/" + form.SelectedName())));
  PressKey(Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(app.Dialogs.Prompts.size(), 1u);
  EXPECT_EQ(app.Dialogs.Prompts[0].caption, "Find Map");

  // Focus is set again because the dialogs may have moved it; a plain Tab must then leave the
  // grid, not move from cell to cell.
  grid->setFocus();
  PressKey(Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), grid);
}

TEST(MainWindow, SizePlaceTabAndDraggedWidthsComeBackAtTheNextStart) {
  AppFixture app;
  app.PrepareGame();
  TForm1& form = app.Start(false);
  // The settings file is read before the window runs, so any write made during the run would show
  // as a difference.
  const std::string settings = ReadFile(form.SettingsPath());
  {
    MainWindow window(form);
    form.OnRepaint = [&window] { window.Render(); };
    window.show();
    window.Act(&TForm1::FormShow);
    window.resize(900, 600);
    window.move(30, 40);
    window.findChild<QTabBar*>("PageControl1")->setCurrentIndex(kTabListView);
    auto* grid = window.findChild<QTableView*>("StringGrid1");
    // resizeSection stands in for the user dragging the column border.
    grid->horizontalHeader()->resizeSection(2, 150);  // as a drag does
    window.Act(&TForm1::PageControl1Change);
    EXPECT_EQ(grid->columnWidth(2), 150);  // a refresh keeps it
    // Closing the window writes its place to Window.ini, in CRLF lines as the search shows.
    window.close();
    form.OnRepaint = nullptr;
  }
  // Settings change when the user changes them, never at the end of a run.
  EXPECT_EQ(ReadFile(form.SettingsPath()), settings);
  EXPECT_NE(ReadFile(app.Home / "Window.ini").find("Top=40\r\n"), std::string::npos);

  // The tab is reset to All, so finding List View again proves it was restored from Window.ini.
  form.PageControl1.ActiveIndex = kTabAll;
  MainWindow again(form);
  form.OnRepaint = [&again] { again.Render(); };
  again.show();
  again.Act(&TForm1::FormShow);
  EXPECT_EQ(again.size(), QSize(900, 600));
  EXPECT_EQ(again.frameGeometry().topLeft(), QPoint(30, 40));
  EXPECT_EQ(form.PageControl1.ActiveIndex, kTabListView);
  auto* grid = again.findChild<QTableView*>("StringGrid1");
  EXPECT_EQ(grid->columnWidth(2), 150);
  // After a resize, the column width comes from the form's own arithmetic again instead of the
  // dragged 150.
  again.resize(950, 600);  // a resize gives the columns back to the window
  EXPECT_EQ(grid->columnWidth(2), form.StringGrid1.ColWidth(2));
  again.close();
  form.OnRepaint = nullptr;
  EXPECT_NE(ReadFile(app.Home / "Window.ini").find("Top=40\r\n"), std::string::npos);  // stays where it was put
}

// A layout remembered on a larger screen, or on one that is gone, comes
// back on the screen there is.
TEST(MainWindow, ALayoutFromAScreenThatIsNotThereComesBackOnThisOne) {
  AppFixture app;
  app.PrepareGame();
  // The stored place and size are written here as CRLF lines under [Window].
  WriteFile(app.Home / "Window.ini", "[Window]\r\nLeft=3000\r\nTop=2000\r\nWidth=1000\r\nHeight=550\r\n");
  TForm1& form = app.Start(false);
  MainWindow window(form);
  form.OnRepaint = [&window] { window.Render(); };
  window.show();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The top-left corner lands inside the available screen area, and at least 100 pixels of the
  // window reach past the screen's left edge.
  EXPECT_TRUE(screen.contains(window.frameGeometry().topLeft()))
      << window.frameGeometry().x() << "," << window.frameGeometry().y();
  EXPECT_GE(window.frameGeometry().right(), screen.left() + 100);
  // The stored height is kept while the place is moved.
  EXPECT_EQ(window.height(), 550);
  window.close();
  form.OnRepaint = nullptr;
}

TEST(MainWindow, ArchivesWithAnInstallRecordShowBoldWithoutAColumn) {
  AppFixture app;
  app.PrepareGame();
  TForm1& form = app.Start(false);
  TempDir zips;
  form.Settings.ZipFolder = zips.Path();
  // The files hold only "x", and archive validation is switched off for them.
  form.Settings.ValidateArchives = false;
  for (const char* name : {"Done.zip", "New.zip"}) WriteFile(zips / name, "x");
  // A record: primary file, its date, archive name (other case), its date.
  WriteFile(form.InstallLogPath(), "DM-Done.ut2\t01/01/2004\tdone.ZIP\t01/01/2004\t\r\n");
  MainWindow window(form);
  window.show();
  form.PageControl1.ActiveIndex = kTabArchives;
  window.Act(&TForm1::PageControl1Change);
  auto* grid = window.findChild<QTableView*>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  // Four columns: the install record adds no column of its own.
  EXPECT_EQ(grid->model()->columnCount(), 4);
  QStringList names{grid->model()->index(0, 1).data().toString(), grid->model()->index(1, 1).data().toString()};
  names.sort();
  ASSERT_EQ(names, (QStringList{"Done.zip", "New.zip"}));
  for (int r = 0; r < 2; ++r) {
    const QModelIndex name = grid->model()->index(r, 1);
    const bool installed = name.data().toString() == "Done.zip";
    // A name is bold exactly when it is the installed one; the record names it done.ZIP, so the
    // match ignores case.
    EXPECT_EQ(name.data(Qt::FontRole).value<QFont>().bold(), installed) << name.data().toString().toStdString();
  }
  // Other tabs mark nothing.
  form.PageControl1.ActiveIndex = kTabAll;
  window.Act(&TForm1::PageControl1Change);
  // After switching to All, the first row is no longer bold.
  EXPECT_FALSE(grid->model()->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
}
