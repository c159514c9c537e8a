/*
 * These tests cover the Qt dialogs that CreateFormView builds for the File Types form (Form2) and
 * the Program Settings form (Form6). They check each dialog's fixed size, its layout and its
 * captions. They also check that menu actions and control clicks reach the form and are saved to
 * Settings.ini. The last test rebuilds the settings dialog at four font sizes and checks that
 * every visible control lies inside its parent and inside the dialog.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

#include "platform/Files.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TForm6.h"
#include "ui/qt/FormViews.h"

namespace {

// The game is prepared before Start so the form finds it on start-up.
void PrepareApp(AppFixture& app) {
  app.PrepareGame();
  app.Start();
}

}  // namespace

TEST(FileTypesView, RendersTheGridAndForwardsTheMenu) {
  AppFixture app;
  PrepareApp(app);
  TForm1& f = app.Form();
  // With no parent the dialog is top-level, and the unique_ptr alone owns it.
  std::unique_ptr<QDialog> view = CreateFormView(*f.Form2, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "File Types");
  EXPECT_EQ(view->minimumSize(), QSize(344, 235));
  // The minimum and maximum sizes are equal, so the dialog cannot be resized.
  EXPECT_EQ(view->maximumSize(), QSize(344, 235));

  auto* grid = view->findChild<QTableView*>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->geometry(), QRect(8, 8, 320, 185));
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), " Type");
  EXPECT_EQ(grid->model()->rowCount(), 9);  // shown on creation: five types in ten rows
  EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "CTF");
  EXPECT_EQ(grid->columnWidth(2), 212);

  auto* menu = view->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  QStringList captions;
  for (QAction* a : menu->actions()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"&Add File Type", "&Delete File Type", "&Reload File Types"}));

  // The two queued inputs answer the type code question first, then the description question.
  app.Dialogs.Inputs = {std::string("INV"), std::string("Invasion")};
  menu->actions()[0]->trigger();
  // The new type becomes the last tab and appears as row 7 of the grid.
  EXPECT_EQ(f.PageControl1.Tabs.back(), "INV");
  EXPECT_EQ(grid->model()->index(7, 1).data().toString(), "INV");

  // Selecting row 7, the new INV row, makes Delete remove it, so VCTF becomes the last tab again.
  grid->selectRow(7);
  menu->actions()[1]->trigger();
  EXPECT_EQ(f.PageControl1.Tabs.back(), "VCTF");

  // A failed write goes to the error box, the dialog stays usable.
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Write; });
  app.Dialogs.Inputs = {std::string("INV"), std::string("Invasion")};
  menu->actions()[0]->trigger();
  EXPECT_EQ(app.Dialogs.Errors.size(), 1u);
  // The failed add leaves the tabs as they were.
  EXPECT_EQ(f.PageControl1.Tabs.back(), "VCTF");
}

TEST(ProgramSettingsView, RendersTheTabsAndSavesEachClick) {
  AppFixture app;
  PrepareApp(app);
  TForm1& f = app.Form();
  // This snapshot lets the test show that opening the dialog alone changes nothing.
  const std::string before = ReadFile(app.Home / "Settings.ini");
  std::unique_ptr<QDialog> view = CreateFormView(*f.Form6, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Program Settings");
  EXPECT_EQ(view->minimumSize(), view->maximumSize());  // fixed, and at least as drawn
  EXPECT_GE(view->width(), 313);
  EXPECT_GE(view->height(), 172);

  auto* tabs = view->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  QStringList tabCaptions;
  for (int i = 0; i < tabs->count(); ++i) tabCaptions << tabs->tabText(i);
  EXPECT_EQ(tabCaptions, (QStringList{"Corvane", "Installing", "Cache", "Archives"}));
  EXPECT_EQ(view->findChildren<QGroupBox*>().size(), 4);
  EXPECT_EQ(view->findChildren<QGroupBox*>()[0]->title(), "  Settings  ");

  QCheckBox* override = nullptr;
  for (QCheckBox* box : view->findChildren<QCheckBox*>())
    if (box->text() == "Override Smart Install updating.") override = box;
  ASSERT_NE(override, nullptr);
  EXPECT_EQ(override->toolTip(), "Overrideing Smart Install will allow you to install older files over newer ones.");
  EXPECT_FALSE(override->isChecked());
  EXPECT_EQ(ReadFile(app.Home / "Settings.ini"), before);  // showing writes nothing

  // The click is saved at once: the setting, one message and the InstallOlder=1 line in the file.
  override->click();
  EXPECT_TRUE(f.Settings.InstallOlder);
  EXPECT_EQ(app.Dialogs.Messages.size(), 1u);
  EXPECT_NE(ReadFile(app.Home / "Settings.ini").find("InstallOlder=1"), std::string::npos);

  auto* combo = view->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "UnrealTournament 2003");
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(2), "UnrealTournament 2004");
  EXPECT_EQ(combo->toolTip(), "Game that Corvane is to work with.");
  // Choosing index 0 sets Settings.Game to 0 and retitles the main form; with that game not found,
  // the dialog shows the message.
  combo->setCurrentIndex(0);
  EXPECT_EQ(f.Settings.Game, 0);
  EXPECT_EQ(f.Caption, "Corvane v1.4.1 - UnrealTournament");
  EXPECT_EQ(app.Dialogs.Messages.back(), "Can't find Unreal Tournament installed on your system.");
}

// Every control of every tab lies inside its parent and inside the dialog,
// whatever font the desktop gives it.
TEST(ProgramSettingsView, EveryControlFitsInsideTheDialog) {
  AppFixture app;
  PrepareApp(app);
  const QFont desktop = QApplication::font();
  // SCOPED_TRACE tags every failure with the pixel size that produced it.
  for (int pixels : {9, 12, 16, 22}) {
    SCOPED_TRACE(pixels);
    QFont font = desktop;
    font.setPixelSize(pixels);
    QApplication::setFont(font);
    // A fresh dialog for each size makes its layout use the font just set.
    std::unique_ptr<QDialog> view = CreateFormView(*app.Form().Form6, nullptr);
    view->show();
    auto* tabs = view->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
      // processEvents lets the switched tab lay out and show its page before anything is measured.
      tabs->setCurrentIndex(tab);
      QApplication::processEvents();
      int controls = 0;
      for (QWidget* w : view->findChildren<QWidget*>()) {
        // Hidden controls, such as those on other tabs, are skipped, and only buttons, combos,
        // labels and group boxes are checked.
        if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)))
          continue;
        ++controls;
        // mapTo gives the control's origin in dialog coordinates, so the rectangle can be compared
        // with the dialog's own.
        const QRect inDialog(w->mapTo(view.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(view->rect().contains(inDialog))
            << tabs->tabText(tab).toStdString() << " " << w->metaObject()->className();
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
            << tabs->tabText(tab).toStdString() << " " << w->metaObject()->className();
      }
      // Requiring at least two controls keeps an empty or hidden page from passing with nothing
      // checked.
      EXPECT_GE(controls, 2);
    }
  }
  // The desktop font is put back so later tests measure at their own font.
  QApplication::setFont(desktop);
}
