#include "ui/qt/QtMainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <exception>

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
        if (AfterStep) AfterStep();
      },
      Qt::BlockingQueuedConnection);
  if (error) std::rethrow_exception(error);
}
