#pragma once
// Worker steps run by the Qt event loop: the worker blocks until its step has
// run on the main thread (also inside a modal window's loop).
#include <functional>

#include "platform/MainThread.h"

class QtMainThread : public mainthread::Dispatcher {
 public:
  // Run on the main thread after every step (the main window renders).
  std::function<void()> AfterStep;
  void RunAndWait(const std::function<void()>& step) override;
  // Runs the Qt events waiting now, the steps among them.
  bool Pump(std::chrono::milliseconds wait) override;
};
