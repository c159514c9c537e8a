#pragma once
// The hand-off from worker threads to the main thread. A worker calls
// Synchronize(step): the step runs on the main thread and the worker waits
// until it has run (an exception thrown by the step is rethrown in the
// worker). In the program the Qt event loop runs the steps; in the tests and
// the command line a task queue that the main thread pumps while it waits.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace mainthread {

class Dispatcher {
 public:
  virtual ~Dispatcher() = default;
  // Runs the step on the main thread and returns when it has run.
  virtual void RunAndWait(const std::function<void()>& step) = 0;
  // Runs the steps waiting now, waiting up to `wait` for one when none is.
  // Returns true when at least one step ran.
  virtual bool Pump(std::chrono::milliseconds wait) = 0;
  // Ends a Pump's wait early: a worker has ended, and whoever pumps until
  // the workers are done need not wait for the next step or the timeout.
  virtual void Wake() {}
};

// The main thread is the thread that calls this (at start-up).
void MarkMainThread();
bool IsMainThread();
void SetDispatcher(Dispatcher* dispatcher);

// On the main thread the step runs at once.
void Synchronize(const std::function<void()>& step);

// On the main thread: runs the steps workers hand over, waiting up to
// `wait` for one (without a dispatcher it only waits).
void PumpSteps(std::chrono::milliseconds wait);

// The workers whose run has not ended (the Worker base counts them). A
// worker that ends wakes the main thread's pump.
void CountWorker(int delta);
int ActiveWorkers();

// A queue of steps that the main thread runs when it pumps.
class TaskQueue : public Dispatcher {
 public:
  void RunAndWait(const std::function<void()>& step) override;
  bool Pump(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) override;
  void Wake() override;
  // Pumps until the predicate holds or the timeout passes; returns the
  // predicate's last value.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Pumps until every worker has ended.
  bool WaitForWorkers(std::chrono::milliseconds timeout = std::chrono::seconds(30));

 private:
  struct Task {
    const std::function<void()>* step;
    std::exception_ptr error;
    bool done = false;
  };
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable finished_;
  std::deque<Task*> tasks_;
  bool woken_ = false;
};

}  // namespace mainthread
