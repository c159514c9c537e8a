#pragma once
// The base of the program's workers: one run on a thread of its own, owned
// by the window that starts it. The run hands every step that touches the
// window to the main thread (Step) and waits for it; it checks
// StopRequested() at its safe points, and leaves what it asked, did and met
// in its result.
//
// A run of a kind that goes once at a time has the window's busy flag of
// that kind (InstallerState, RenamerState, LogViewState). Only this base
// touches the flag, and only on the main thread: Start sets it, or refuses
// when it is set already, and the run's last main-thread step clears it,
// whatever happened in the run. Once the flag is clear the run hands no
// step over any more, so the window replaces it without waiting for it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/Outcome.h"

class Worker {
 public:
  // Ready until started; Running until the run has left Execute; then how
  // it ended.
  enum class State { Ready, Running, Succeeded, Failed, Stopped };

  // busyFlag: the window's flag of this kind of run, or none.
  explicit Worker(uint8_t* busyFlag = nullptr) : busy_(busyFlag) {}
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  // A derived worker joins in its own destructor, while its members live.
  virtual ~Worker();

  // On the main thread: sets the busy flag and starts the run; false, with
  // nothing started, when the flag says a run of this kind is going. A
  // worker runs once.
  bool Start();
  // Asks the run to end at its next safe point. Its last steps still run.
  void Stop() { stop_ = true; }
  bool StopRequested() const { return stop_; }
  State GetState() const { return state_; }
  bool Ended() const { return state_ != State::Ready && state_ != State::Running; }
  // Why the run ended as it did: its first failure, or that it was stopped;
  // empty when it succeeded. Read once it has ended.
  std::string EndReason() const;
  // Waits until the thread has left. A run that hands no step over any
  // more (its busy flag is clear, or it said so) only has to leave its
  // thread. A run still going is waited for with its steps running
  // meanwhile: that happens only at the end of the program, after the
  // windows' handlers, when the work still running is finished.
  void Join();
  // What the run asked, did and met; complete once it has ended (its last
  // step may read it too).
  const Outcome& Result() const { return result_; }

 protected:
  virtual void Execute() = 0;
  // Runs the step on the main thread; the worker waits until it has run.
  static void Step(const std::function<void()>& step);
  // The step that ends the run for the window: runs `last`, then clears
  // the busy flag, in one main-thread step. A run that ends without it (an
  // error escaped) has its flag cleared in a step of its own. With
  // moreSteps the run may still hand steps over after it (a failure of
  // work it does after the window has its result); a window never waits
  // for such a run on the main thread.
  void LastStep(const std::function<void()>& last, bool moreSteps = false);
  // Says that the run hands no step over any more, for a run without a
  // busy flag that ends when it finds nothing left to do.
  void NoMoreSteps() { handedLast_ = true; }
  Outcome result_;

 private:
  void Run();

  uint8_t* const busy_;
  std::thread thread_;
  std::atomic<State> state_{State::Ready};
  std::atomic<bool> stop_{false};
  std::atomic<bool> released_{false};
  std::atomic<bool> handedLast_{false};
};
