// A picture of the main window in the middle of an install run over the
// demo game. The run is held while the picture is taken: the window's
// progress hook runs in one of the run's main-thread steps, and the worker
// waits there. With CORVANE_SCREENSHOT_DIR set the picture is kept there as
// install-progress.png (scripts/screenshot-install.sh).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <chrono>
#include <cstdlib>

#include "demo/DemoGame.h"
#include "platform/MainThread.h"
#include "platform/Registry.h"
#include "settings/ShippedSettings.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtMainThread.h"

TEST(InstallProgressShot, TheBarShowsTheRunMidWay) {
  TempDir dir;
  const demo::DemoLayout demo = demo::MakeDemoGame(dir / "demo", ShippedSettingsIni());
  registry::WineRegistry registry(demo.winePrefix);
  ScriptedDialogs dialogs;  // the damaged archive's message is answered
  QtMainThread dispatcher;
  mainthread::SetDispatcher(&dispatcher);
  {
    TForm1 form(demo.home, registry, dialogs);
    form.CreateSecondaryForms();
    form.PageControl1.ActiveIndex = kTabArchives;
    MainWindow window(form);
    form.OnRepaint = [&window] { window.Render(); };
    window.show();
    window.Act(&TForm1::FormShow);
    form.PageControl1.ActiveIndex = kTabArchives;
    window.Act(&TForm1::PageControl1Change);

    // Taken in the step that shows the third archive: two are done.
    QPixmap picture;
    int shownDone = -1, shownTotal = -1;
    QString shownStatus;
    dispatcher.AfterStep = [&] {
      window.Render();
      const StatusProgress& bar = form.StatusBar1.Progress;
      if (!picture.isNull() || bar.Position != 2 || form.StatusBar1.Panels[0].find(" (3 of ") == std::string::npos)
        return;
      auto* shown = window.findChild<QProgressBar*>("InstallProgress");
      shownDone = shown->value();
      shownTotal = shown->maximum();
      shownStatus = window.findChild<QLabel*>("StatusPanel0")->text();
      picture = window.grab();
    };
    window.Act(&TForm1::InstallallZips1Click);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (mainthread::ActiveWorkers() > 0 && std::chrono::steady_clock::now() < deadline)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    dispatcher.AfterStep = nullptr;

    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(shownDone, 2);
    EXPECT_EQ(shownTotal, form.StatusBar1.Progress.Maximum);
    EXPECT_TRUE(shownStatus.startsWith("Installing ")) << shownStatus.toStdString();
    if (const char* folder = std::getenv("CORVANE_SCREENSHOT_DIR")) {
      EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + "/install-progress.png"));
    }
  }
  mainthread::SetDispatcher(nullptr);
}
