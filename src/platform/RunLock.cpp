#include "platform/RunLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace runlock {

const char* const kLockFileName = ".corvane-run.lock";

namespace {

// The lock as this process holds it: one descriptor per lock file, however
// many holders count themselves in.
struct Shared {
  int fd = -1;
  int holders = 0;
  pid_t owner = 0;  // a child made by fork inherits the entry, not the lock
};

std::mutex& SharedMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, Shared>& SharedLocks() {
  static std::map<std::string, Shared> locks;
  return locks;
}

std::atomic<bool> stopWaits{false};
std::atomic<int> waits{0};
static_assert(std::atomic<bool>::is_always_lock_free, "StopWaiting is called from a signal handler");

Holder ReadHolder(int fd) {
  Holder holder;
  char buffer[256];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return holder;
  buffer[n] = '\0';
  const std::string text(buffer, static_cast<size_t>(n));
  holder.pid = std::atoll(text.c_str());
  const size_t tab = text.find('\t');
  if (tab != std::string::npos) holder.activity = text.substr(tab + 1, text.find('\n', tab) - tab - 1);
  return holder;
}

void WriteHolder(int fd, const std::string& activity) {
  const std::string text = std::to_string(::getpid()) + "\t" + activity + "\n";
  // Only a hint for whoever waits: a failure changes nothing.
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) < 0) return;
}

}  // namespace

std::string WaitingText(const Holder& holder) {
  std::string text = "Waiting for another Corvane to finish ";
  text += holder.activity.empty() ? std::string("its work") : holder.activity;
  if (holder.pid > 0) text += " (process " + std::to_string(holder.pid) + ")";
  return text + "...";
}

RunLock::RunLock(std::string programFolder, std::string activity)
    : path_(std::move(programFolder) + kLockFileName), activity_(std::move(activity)) {}

bool RunLock::TryAcquire(Holder* holder) {
  if (held_) return true;
  std::lock_guard<std::mutex> guard(SharedMutex());
  Shared& shared = SharedLocks()[path_];
  if (shared.holders > 0 && shared.owner != ::getpid()) {
    ::close(shared.fd);  // this process's copy; the parent's lock stays
    shared = Shared{};
  }
  if (shared.holders > 0) {
    ++shared.holders;
    held_ = true;
    return true;
  }
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    // Nothing to lock with; see the header.
    SharedLocks().erase(path_);
    held_ = true;
    return true;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (holder) *holder = ReadHolder(fd);
    ::close(fd);
    SharedLocks().erase(path_);
    return false;
  }
  WriteHolder(fd, activity_);
  shared.fd = fd;
  shared.holders = 1;
  shared.owner = ::getpid();
  held_ = true;
  return true;
}

bool RunLock::Acquire(const std::function<bool()>& stop, const std::function<void(const Holder&)>& waiting,
                      const std::function<void()>& pause) {
  Holder holder;
  if (TryAcquire(&holder)) return true;
  stopWaits = false;
  ++waits;
  Holder told;
  bool toldOnce = false;
  while (true) {
    if (!toldOnce || holder.pid != told.pid || holder.activity != told.activity) {
      told = holder;
      toldOnce = true;
      if (waiting) waiting(holder);
    }
    if (stopWaits || (stop && stop())) break;
    if (pause)
      pause();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (stopWaits || (stop && stop())) break;
    if (TryAcquire(&holder)) break;
  }
  --waits;
  return held_;
}

void RunLock::Release() {
  if (!held_) return;
  held_ = false;
  std::lock_guard<std::mutex> guard(SharedMutex());
  auto it = SharedLocks().find(path_);
  if (it == SharedLocks().end()) return;  // held without a file
  if (--it->second.holders > 0) return;
  // The file stays: removing it could let a waiter lock a file that is no
  // longer the one the next process opens.
  ::close(it->second.fd);
  SharedLocks().erase(it);
}

void StopWaiting() { stopWaits = true; }

bool Waiting() { return waits > 0; }

}  // namespace runlock
