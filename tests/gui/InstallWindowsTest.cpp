// The install log tab and an install run in the real windows: worker steps
// run by the Qt event loop, also inside the modal progress window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <chrono>

#include "log/InstallLog.h"
#include "platform/MainThread.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"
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
    app.WriteShippedSettings();
    app.MakeGameFolders();
    app.Registry.InstallUT2003(app.Game.Path());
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
  form->PageControl1.ActiveIndex = kTabInstallLog;
  window->Act(&TForm1::PageControl1Change);
  ProcessEventsUntilWorkersEnd();
  auto* tree = window->findChild<QTreeWidget*>("TreeView1");
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "a.zip");
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "DM-A.ut2");
  EXPECT_EQ(StatusText(1), "5 Log Entries.");
  EXPECT_EQ(form->LogViewState, 0);

  // Selecting a file fills the details.
  tree->setCurrentItem(tree->topLevelItem(0)->child(1));
  EXPECT_EQ(form->Edit1, "Textures");
  EXPECT_EQ(form->Label7, "true");
  auto* edit1 = window->findChild<QLineEdit*>("Edit1");
  ASSERT_NE(edit1, nullptr);
  EXPECT_EQ(edit1->text(), "Textures");
  auto* installed = window->findChild<QLabel*>("Label7");
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(installed->text(), "true");
}
