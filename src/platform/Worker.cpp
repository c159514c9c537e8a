#include "platform/Worker.h"

#include <exception>

#include "platform/MainThread.h"

Worker::~Worker() { Join(); }

void Worker::Start() {
  if (state_ != State::Ready) return;
  state_ = State::Running;
  mainthread::CountWorker(+1);
  thread_ = std::thread([this] {
    try {
      Execute();
    } catch (const std::exception& e) {
      result_.Fail(e.what());
    } catch (...) {
      result_.Fail("The run stopped on an unknown error.");
    }
    state_ = State::Finished;
    mainthread::CountWorker(-1);
  });
}

void Worker::Join() {
  if (!thread_.joinable()) return;
  if (mainthread::IsMainThread())
    while (state_ != State::Finished) mainthread::PumpSteps(std::chrono::milliseconds(5));
  thread_.join();
}

void Worker::Step(const std::function<void()>& step) { mainthread::Synchronize(step); }
