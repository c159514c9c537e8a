#pragma once
// The base of the program's workers: one run on a thread of its own, owned
// by the window that starts it and joined by it. The run hands every step
// that touches the window to the main thread (Step) and waits for it; it
// checks StopRequested() at its safe points, reports its progress, and
// leaves what it asked, did and met in its result.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/Outcome.h"

class Worker {
 public:
  enum class State { Ready, Running, Finished };

  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  // A derived worker joins in its own destructor, while its members live.
  virtual ~Worker();

  // Starts the run; a worker runs once.
  void Start();
  // Asks the run to end at its next safe point. Its last steps still run.
  void Stop() { stop_ = true; }
  bool StopRequested() const { return stop_; }
  State GetState() const { return state_; }
  // Items done of the run's total, as the run last reported them.
  int Position() const { return position_; }
  int Total() const { return total_; }
  // Waits until the run has ended. On the main thread the steps the run
  // hands over keep running meanwhile, so a join never deadlocks.
  void Join();
  // What the run asked, did and met; complete once it has ended (its last
  // step may read it too).
  const Outcome& Result() const { return result_; }

 protected:
  virtual void Execute() = 0;
  // Runs the step on the main thread; the worker waits until it has run.
  static void Step(const std::function<void()>& step);
  void SetProgress(int position, int total) {
    position_ = position;
    total_ = total;
  }
  Outcome result_;

 private:
  std::thread thread_;
  std::atomic<State> state_{State::Ready};
  std::atomic<bool> stop_{false};
  std::atomic<int> position_{0};
  std::atomic<int> total_{0};
};
