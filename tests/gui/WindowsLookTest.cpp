// What the user sees of the windows: whole captions at a large font, Esc
// on every dialog, tabs under the mouse, whole dates in the grid.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm11.h"
#include "ui/TForm2.h"
#include "ui/TForm3.h"
#include "ui/TForm4.h"
#include "ui/TForm5.h"
#include "ui/TForm6.h"
#include "ui/TForm7.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/HoverTabBar.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDialogs.h"

namespace {

// The application's font for the length of a test.
class AppFont {
 public:
  explicit AppFont(int pixels) : saved_(QApplication::font()) {
    QFont font = saved_;
    font.setPixelSize(pixels);
    QApplication::setFont(font);
  }
  ~AppFont() { QApplication::setFont(saved_); }

 private:
  QFont saved_;
};

// A game with one map, so that the grid shows a date.
struct GameWithAMap {
  AppFixture app;
  TForm1* form;
  GameWithAMap() {
    app.PrepareGame();
    // 28 Dec 2003 23:58:58 local time: wide digits in every part.
    WriteFileWithTime(app.Game / "Maps/DM-Antalus.ut2", "map", 1072655938);
    form = &app.Start(false);
  }
};

// Every caption label of the window shows its whole text: as wide and as
// high as its text needs, and inside its parent.
void ExpectWholeLabels(QWidget* window, const std::string& name) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text().isEmpty() || qobject_cast<QStatusBar*>(label->parentWidget())) continue;
    const QSize hint = label->sizeHint();
    const QString what = QString::fromStdString(name) + ": \"" + label->text() + "\"";
    EXPECT_GE(label->width(), hint.width()) << what.toStdString();
    EXPECT_GE(label->height(), hint.height()) << what.toStdString();
    EXPECT_LE(label->geometry().right(), label->parentWidget()->width() - 1) << what.toStdString();
  }
}

// Every heading of every grid of the window fits its column, and so does
// every shown cell of the value columns.
void ExpectWholeHeadingsAndValues(QWidget* window, const std::string& name, std::vector<int> valueColumns) {
  for (QTableView* grid : window->findChildren<QTableView*>()) {
    QHeaderView* header = grid->horizontalHeader();
    const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int cellMargin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const QFontMetrics headerMetrics(header->font()), cellMetrics(grid->font());
    QAbstractItemModel* model = grid->model();
    for (int c = 1; c < model->columnCount(); ++c) {
      const QString heading = model->headerData(c, Qt::Horizontal).toString();
      EXPECT_LE(headerMetrics.horizontalAdvance(heading) + headerMargin, grid->columnWidth(c))
          << name << ": \"" << heading.toStdString() << "\"";
      if (std::find(valueColumns.begin(), valueColumns.end(), c) == valueColumns.end()) continue;
      for (int r = 0; r < model->rowCount(); ++r) {
        const QString cell = model->data(model->index(r, c)).toString();
        EXPECT_LE(cellMetrics.horizontalAdvance(cell) + cellMargin, grid->columnWidth(c))
            << name << ": \"" << cell.toStdString() << "\"";
      }
    }
  }
}

}  // namespace

TEST(WindowsLook, EveryCaptionAndDateShowsWholeAtTheDesktopAndAFifteenPixelFont) {
  for (int pixels : {0, 15}) {  // 0: the desktop's own font
    std::unique_ptr<AppFont> font = pixels ? std::make_unique<AppFont>(pixels) : nullptr;
    GameWithAMap game;
    TForm1& form = *game.form;
    MainWindow window(form);
    window.show();  // at its designed size, and the details panel beside it
    ASSERT_EQ(window.size(), QSize(627 + window.DetailsWidth(), 496));
    ASSERT_EQ(form.StringGrid1.Cell(1, 1), "DM-Antalus.ut2");
    const std::string at = pixels ? " at 15 pixels" : " at the desktop font";
    ExpectWholeLabels(&window, "main window" + at);
    ExpectWholeHeadingsAndValues(&window, "main window" + at, {2, 3});

    form.Form5->ShowResults({"DM-Antalus.ut2\t3\t28/12/2003 23:58:58"}, "Antalus");
    form.Form7->Label2 = "DM-Antalus.zip";
    FormBase* forms[] = {form.Form2.get(), form.Form3.get(), form.Form4.get(), form.Form5.get(),
                         form.Form6.get(), form.Form7.get(), form.Form11.get()};
    for (FormBase* f : forms) {
      std::unique_ptr<QDialog> view = CreateFormView(*f, &window);
      ASSERT_NE(view, nullptr) << f->Caption;
      view->show();
      ExpectWholeLabels(view.get(), f->Caption + at);
      // The File Types grid's second column holds descriptions, not values.
      const bool values = f != form.Form2.get();
      ExpectWholeHeadingsAndValues(view.get(), f->Caption + at,
                                   values ? std::vector<int>{2, 3, 4} : std::vector<int>{});
      view->hide();
    }
  }
}

TEST(WindowsLook, EscClosesEveryDialogAsItsCancelWould) {
  GameWithAMap game;
  TForm1& form = *game.form;
  MainWindow window(form);
  QtDialogs dialogs;
  dialogs.SetParent(&window);

  // Presses Esc in whatever modal window opens; should that not close it,
  // a later timer does, and the test fails instead of waiting forever.
  bool closedByEsc = false;
  auto pressEscInTheNextModal = [&] {
    closedByEsc = false;
    QTimer::singleShot(50, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(modal, &esc);
      closedByEsc = QApplication::activeModalWidget() != modal;
      if (auto* stuck = qobject_cast<QDialog*>(modal); stuck && !closedByEsc) stuck->done(0);
    });
  };

  FormBase* forms[] = {form.Form2.get(), form.Form3.get(), form.Form4.get(),
                       form.Form5.get(), form.Form6.get(), form.Form7.get()};
  form.Form4->Edit1 = "A";
  for (FormBase* f : forms) {
    pressEscInTheNextModal();
    dialogs.ShowModal(*f);
    EXPECT_TRUE(closedByEsc) << f->Caption;
  }
  EXPECT_EQ(form.Form4->Edit1, "");  // Esc on Cache File Edit is its Cancel

  pressEscInTheNextModal();
  dialogs.ShowMessage("A message.");
  EXPECT_TRUE(closedByEsc);
  pressEscInTheNextModal();
  EXPECT_FALSE(dialogs.AskYesNo("Sure?", "Warning", MessageIcon::Error));
  EXPECT_TRUE(closedByEsc);
  pressEscInTheNextModal();
  EXPECT_EQ(dialogs.InputBox("Rename Map", "Current Name : a.ut2", "a.ut2"), "a.ut2");
  EXPECT_TRUE(closedByEsc);
}

// The question stays short; what it would take lies in the box's details
// area, shown by its Show Details... button.
TEST(WindowsLook, AQuestionKeepsItsDetailsInTheDetailsArea) {
  QtDialogs dialogs;
  QString text, details;
  auto answerYes = [&] {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      details = box->detailedText();
      box->button(QMessageBox::Yes)->click();
    });
  };
  answerYes();
  EXPECT_TRUE(dialogs.AskYesNo("Are you sure you want to Uninstall DM-Foo.ut2 ?", "Warning", MessageIcon::Error,
                               "These files will be deleted:\nDM-Foo.ut2\nFoo.utx"));
  EXPECT_EQ(text, "Are you sure you want to Uninstall DM-Foo.ut2 ?");
  EXPECT_EQ(details, "These files will be deleted:\nDM-Foo.ut2\nFoo.utx");
  answerYes();
  EXPECT_TRUE(dialogs.AskYesNo("Sure?", "Warning", MessageIcon::Error));
  EXPECT_EQ(details, "");  // no details, no Show Details... button
}

TEST(WindowsLook, CacheFileEditHasNoTitleBarButtons) {
  AppFixture app;
  TForm1& form = app.Start(false);
  std::unique_ptr<QDialog> view = CreateFormView(*form.Form4, nullptr);
  const Qt::WindowFlags flags = view->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                        Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint));
}

TEST(WindowsLook, TabsLightUpUnderTheMouse) {
  AppFixture app;
  TForm1& form = app.Start(false);
  MainWindow window(form);
  window.show();
  auto* tabs = window.findChild<HoverTabBar*>("PageControl1");
  ASSERT_NE(tabs, nullptr);
  const QRect tab = tabs->tabRect(2);
  const QImage before = tabs->grab(tab).toImage();

  QMouseEvent move(QEvent::MouseMove, QPointF(tab.center()), tabs->mapToGlobal(QPointF(tab.center())), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(tabs, &move);
  EXPECT_EQ(tabs->HoveredTab(), 2);
  EXPECT_NE(tabs->grab(tab).toImage(), before);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(tabs, &leave);
  EXPECT_EQ(tabs->HoveredTab(), -1);
  EXPECT_EQ(tabs->grab(tab).toImage(), before);
}
