// The install log tab and an install run in the real windows: worker steps
// run by the Qt event loop, also inside the modal progress window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeView>
#include <chrono>
#include <tuple>

#include "log/InstallLog.h"
#include "platform/MainThread.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"
#include "ui/TForm11.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtMainThread.h"

namespace {

void ProcessEventsUntilWorkersEnd() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (mainthread::ActiveWorkers() > 0 && std::chrono::steady_clock::now() < deadline)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  QApplication::processEvents();
}

class InstallWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    app.PrepareGame();
    mainthread::SetDispatcher(&dispatcher);
    form = std::make_unique<TForm1>(app.Home.Path(), app.Registry, dialogs);
    form->CreateSecondaryForms();
    window = std::make_unique<MainWindow>(*form);
    dialogs.SetParent(window.get());
    dialogs.AfterModal = [this] { window->Render(); };
    dispatcher.AfterStep = [this] { window->Render(); };
    form->OnRepaint = [this] { window->Render(); };
    window->show();
  }
  void TearDown() override {
    ProcessEventsUntilWorkersEnd();
    mainthread::SetDispatcher(&app.Queue);
  }
  // Opens the Install Log tab and waits for its tree to be built.
  QTreeView* ShowLogTree() {
    form->PageControl1.ActiveIndex = kTabInstallLog;
    window->Act(&TForm1::PageControl1Change);
    ProcessEventsUntilWorkersEnd();
    return window->findChild<QTreeView*>("TreeView1");
  }
  QString StatusText(int panel) {
    auto* label = window->findChild<QLabel*>(QString("StatusPanel%1").arg(panel));
    return label ? label->text() : QString();
  }

  AppFixture app;
  QtDialogs dialogs;
  QtMainThread dispatcher;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<MainWindow> window;
};

}  // namespace

TEST_F(InstallWindows, InstallingThenShowingTheLogTree) {
  const int64_t entryTime = 1041499230;  // early 2003
  WriteFile(app.Home / "Archives/a.zip",
            zipfixture::MakeZip({{"DM-A.ut2", "map", entryTime}, {"A.utx", "tex", entryTime}}));
  WriteFile(app.Home / "Archives/b.zip", zipfixture::MakeZip({{"CTF-B.ut2", "map b", entryTime}}));

  form->StartInstallRun({app.Home / "Archives/a.zip", app.Home / "Archives/b.zip"});
  ProcessEventsUntilWorkersEnd();
  EXPECT_EQ(StatusText(0), "Installing Finnished.");
  EXPECT_EQ(form->InstallerState, 0);
  // The bar beside the panels ends full, with what the run did.
  auto* bar = window->findChild<QProgressBar*>("InstallProgress");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 2);
  EXPECT_EQ(bar->value(), 2);
  EXPECT_EQ(bar->text(), "3 files placed, 0 kept, 0 not placed.");
  EXPECT_GT(bar->x(), window->findChild<QLabel*>("StatusPanel1")->x());  // the panels keep their places

  // Selecting the tab shows the progress window modally; the build's steps
  // run inside its loop and close it, and the tree follows.
  QTreeView* tree = ShowLogTree();
  ASSERT_NE(tree, nullptr);
  const QAbstractItemModel* rows = tree->model();
  const QModelIndex archive = rows->index(0, 0);
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(archive.data().toString(), "a.zip");
  ASSERT_EQ(rows->rowCount(archive), 2);
  EXPECT_EQ(rows->index(0, 0, archive).data().toString(), "DM-A.ut2");
  EXPECT_EQ(StatusText(1), "5 Log Entries.");
  EXPECT_EQ(form->LogViewState, 0);

  // Selecting a file fills the details.
  tree->setCurrentIndex(rows->index(1, 0, archive));
  EXPECT_EQ(form->Edit1, "Textures");
  EXPECT_EQ(form->Label7, "true");
  auto* edit1 = window->findChild<QLineEdit*>("Edit1");
  ASSERT_NE(edit1, nullptr);
  EXPECT_EQ(edit1->text(), "Textures");
  auto* installed = window->findChild<QLabel*>("Label7");
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(installed->text(), "true");
}

// The view reads the form's tree in place: what the user does in it reaches
// the form (selection, expansion), what the form's menu does shows in it
// (expand all, sort, with the selection following its node), and a tree
// the form has just cleared is never read before the view hears of it.
TEST_F(InstallWindows, TheLogTreeViewAndTheFormsTreeFollowEachOther) {
  installlog::SaveInstallLog(app.Home / "UT2K3Install.log",
                             {"DM-B.ut2\t01/02/2003\tb.zip\t01/02/2003\tZ.utx\t01/02/2003\tA.uax\t01/02/2003\t",
                              "CTF-A.ut2\t01/02/2003\ta.zip\t01/02/2003\t"});
  QTreeView* tree = ShowLogTree();
  ASSERT_NE(tree, nullptr);
  const QAbstractItemModel* rows = tree->model();
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(rows->rowCount(rows->index(1, 0)), 1);
  EXPECT_EQ(rows->rowCount(rows->index(0, 0, rows->index(0, 0))), 0);  // a file has nothing under it
  EXPECT_FALSE(rows->index(2, 0).isValid());

  tree->expand(rows->index(1, 0));
  EXPECT_TRUE(form->TreeView1.Items[1].Expanded);
  tree->collapse(rows->index(1, 0));
  EXPECT_FALSE(form->TreeView1.Items[1].Expanded);

  tree->setCurrentIndex(rows->index(1, 0, rows->index(0, 0)));  // b.zip / Z.utx
  EXPECT_EQ(form->TreeView1.Selected, (std::vector<int>{0, 1}));
  EXPECT_EQ(form->Edit1, "Textures");

  window->Act(&TForm1::Expandall1Click);
  EXPECT_TRUE(tree->isExpanded(rows->index(0, 0)) && tree->isExpanded(rows->index(1, 0)));
  window->Act(&TForm1::Sort1Click);
  EXPECT_EQ(rows->index(0, 0).data().toString(), "a.zip");
  const QModelIndex b = rows->index(1, 0);
  EXPECT_EQ(rows->index(0, 0, b).data().toString(), "A.uax");
  EXPECT_TRUE(tree->isExpanded(b));
  EXPECT_EQ(tree->currentIndex().data().toString(), "Z.utx");
  window->Act(&TForm1::Collapseall1Click);
  EXPECT_FALSE(tree->isExpanded(b));

  // Cleared by the form, not yet shown: the view finds no row to read.
  form->TreeView1.Clear();
  EXPECT_EQ(rows->rowCount(), 0);
  EXPECT_FALSE(b.data().isValid());
  tree->repaint();
  window->Render();
  EXPECT_EQ(rows->rowCount(), 0);
  EXPECT_FALSE(tree->currentIndex().isValid());
}

// The progress window takes the steps of one hand-off together: it shows
// where they ended once the event loop turns, and a later hand-off moves it
// again.
TEST_F(InstallWindows, TheProgressWindowShowsWhereEachHandOffEnded) {
  TForm11& progress = *form->Form11;
  progress.Prepare(200);
  std::unique_ptr<QDialog> view = CreateFormView(progress, window.get());
  auto* bar = view->findChild<QProgressBar*>();
  auto* label = view->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively);
  ASSERT_TRUE(bar && label);
  for (const auto& [steps, value, percent] : {std::tuple{150, 150, "75%"}, std::tuple{25, 175, "88%"}}) {
    for (int i = 0; i < steps; ++i) progress.ProgressStep();
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), value);
    EXPECT_EQ(bar->maximum(), 200);
    EXPECT_EQ(label->text(), percent);
  }
  progress.OnRepaint = nullptr;  // the view goes first
}
