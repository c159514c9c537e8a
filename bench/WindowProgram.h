#pragma once
// What the benchmarks of the windows share: the main window built as the
// program's main() builds it, and the small timing helpers.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/MainThread.h"
#include "platform/Registry.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtMainThread.h"

namespace benchwindow {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// The main window as the program builds it, shown; on the tab `startTab`
// when one is given, else on the one the settings name.
struct Program {
  Program(const std::string& home, const registry::Registry& reg, int startTab = -1) : form(home, reg, dialogs) {
    mainthread::SetDispatcher(&dispatcher);
    form.CreateSecondaryForms();
    if (startTab >= 0) form.PageControl1.ActiveIndex = startTab;
    window = std::make_unique<MainWindow>(form);
    dialogs.SetParent(window.get());
    dialogs.AfterModal = [this] { window->Render(); };
    dispatcher.AfterStep = [this] { window->Render(); };
    form.OnRepaint = [this] { window->Render(); };
    window->show();
  }
  ~Program() {
    form.FinishWork();
    window.reset();
    mainthread::SetDispatcher(nullptr);
  }
  // Runs the event loop as the program does until the condition holds.
  template <typename Done>
  void RunUntil(Done done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
  }
  QtDialogs dialogs;
  QtMainThread dispatcher;
  TForm1 form;
  std::unique_ptr<MainWindow> window;
};

}  // namespace benchwindow
