#include "platform/Worker.h"

#include <chrono>
#include <exception>

#include "platform/MainThread.h"

Worker::~Worker() { Join(); }

bool Worker::Start() {
  if (state_ != State::Ready) return false;
  if (busy_ && *busy_ != 0) {
    // A run of this kind is going: this one ends quietly.
    stop_ = true;
    handedLast_ = true;
    state_ = State::Stopped;
    return false;
  }
  if (busy_) *busy_ = 1;
  state_ = State::Running;
  mainthread::CountWorker(+1);
  thread_ = std::thread([this] { Run(); });
  return true;
}

void Worker::Run() {
  bool escaped = false;
  try {
    Execute();
  } catch (const std::exception& e) {
    result_.Fail(e.what());
    escaped = true;
  } catch (...) {
    result_.Fail("The run stopped on an unknown error.");
    escaped = true;
  }
  // The flag must go back to 0 whatever happened, or no run of this kind
  // could start again.
  if (busy_ && !released_) LastStep([] {});
  handedLast_ = true;
  if (escaped || result_.Has(Outcome::Kind::Failed))
    state_ = State::Failed;
  else if (stop_)
    state_ = State::Stopped;
  else
    state_ = State::Succeeded;
  mainthread::CountWorker(-1);
}

void Worker::LastStep(const std::function<void()>& last, bool moreSteps) {
  Step([&] {
    struct Release {
      Worker& w;
      bool moreSteps;
      ~Release() {
        // Once only: after the first release a new run may hold the flag.
        if (w.busy_ && !w.released_) *w.busy_ = 0;
        w.released_ = true;
        if (!moreSteps) w.handedLast_ = true;
      }
    } release{*this, moreSteps};
    last();
  });
}

std::string Worker::EndReason() const {
  if (state_ == State::Stopped) return "The run was stopped.";
  for (const Outcome::Problem& p : result_.Problems)
    if (p.kind == Outcome::Kind::Failed) return p.reason;
  return {};
}

void Worker::Join() {
  if (!thread_.joinable()) return;
  if (mainthread::IsMainThread())
    while (!handedLast_) mainthread::PumpSteps(std::chrono::milliseconds(5));
  thread_.join();
}

void Worker::Step(const std::function<void()>& step) { mainthread::Synchronize(step); }
