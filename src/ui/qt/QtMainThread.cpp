/*
 * Runs each worker step on the Qt main thread through a blocking queued call, and rethrows any
 * exception the step raised on the worker that waited for it.
 */
#include "ui/qt/QtMainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <exception>
#include <thread>

void QtMainThread::RunAndWait(const std::function<void()>& step) {
  std::exception_ptr error;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        try {
          step();
        } catch (...) {
          error = std::current_exception();
        }
        // AfterStep runs even when the step threw, and before the worker is released.
        if (AfterStep) AfterStep();
      },
      Qt::BlockingQueuedConnection);
  if (error) std::rethrow_exception(error);
}

bool QtMainThread::Pump(std::chrono::milliseconds wait) {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Queued steps arrive as events; a short sleep keeps the wait from spinning.
  std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(2)));
  return true;
}
