/*
 * Keeps the main thread's id, the installed dispatcher and a count of running workers in globals
 * that all threads share. Synchronize hands a step to the dispatcher unless it is already on the
 * main thread. TaskQueue is a dispatcher built from a deque of pointers to tasks that live on each
 * waiting worker's stack, guarded by one mutex, with one condition for new work and one for
 * finished work.
 */
#include "platform/MainThread.h"

#include <thread>

namespace mainthread {
namespace {

// Set during static initialisation by whichever thread runs it; MarkMainThread overrides it.
std::thread::id g_mainThread = std::this_thread::get_id();
std::atomic<Dispatcher*> g_dispatcher{nullptr};
std::atomic<int> g_workers{0};

}  // namespace

void MarkMainThread() { g_mainThread = std::this_thread::get_id(); }
bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }
void SetDispatcher(Dispatcher* dispatcher) { g_dispatcher = dispatcher; }

void Synchronize(const std::function<void()>& step) {
  Dispatcher* d = g_dispatcher;
  // Without a dispatcher the step runs on the calling worker's own thread.
  if (IsMainThread() || !d) {
    step();
    return;
  }
  d->RunAndWait(step);
}

void PumpSteps(std::chrono::milliseconds wait) {
  Dispatcher* d = g_dispatcher;
  if (d)
    d->Pump(wait);
  else
    std::this_thread::sleep_for(wait);
}

void CountWorker(int delta) {
  g_workers += delta;
  if (delta >= 0) return;
  if (Dispatcher* d = g_dispatcher) d->Wake();
}

int ActiveWorkers() { return g_workers; }

void TaskQueue::RunAndWait(const std::function<void()>& step) {
  // The task lives on this stack, and the queue may point at it because this call does not return
  // until done is set under the mutex.
  Task task{&step, nullptr, false};
  std::unique_lock<std::mutex> lock(mutex_);
  tasks_.push_back(&task);
  queued_.notify_all();
  finished_.wait(lock, [&] { return task.done; });
  if (task.error) std::rethrow_exception(task.error);
}

bool TaskQueue::Pump(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (tasks_.empty() && wait.count() > 0 && !woken_)
    queued_.wait_for(lock, wait, [&] { return !tasks_.empty() || woken_; });
  woken_ = false;
  bool ran = false;
  while (!tasks_.empty()) {
    Task* task = tasks_.front();
    tasks_.pop_front();
    lock.unlock();
    try {
      (*task->step)();
    } catch (...) {
      task->error = std::current_exception();
    }
    lock.lock();
    task->done = true;
    finished_.notify_all();
    ran = true;
  }
  return ran;
}

void TaskQueue::Wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
  }
  queued_.notify_all();
}

bool TaskQueue::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    Pump(std::chrono::milliseconds(5));
  }
  return true;
}

bool TaskQueue::WaitForWorkers(std::chrono::milliseconds timeout) {
  return PumpUntil([] { return ActiveWorkers() == 0; }, timeout);
}

}  // namespace mainthread
