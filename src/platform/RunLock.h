#pragma once
// Keeps the runs of two Corvanes that share a program folder apart. A run
// that changes the install log, the game's files or the Cache holds an
// advisory lock (flock) on a lock file in the program folder while it reads
// and changes them; a second process waits for it. The holder writes its
// process id and what it does into the file, so that the waiting one can
// say whom it waits for.
//
// Within one process the busy flags keep runs apart, so the lock is shared
// there: the first holder takes it, later holders of the same process count
// themselves in and never wait, and the last one to let go releases it.
#include <functional>
#include <string>

namespace runlock {

// The lock file in the program folder.
extern const char* const kLockFileName;

// Who holds the lock in another process, as its lock file says.
struct Holder {
  long long pid = 0;     // 0 when the file names none (yet)
  std::string activity;  // "installing", "renaming maps" ...
};

// The text shown while waiting.
std::string WaitingText(const Holder& holder);

class RunLock {
 public:
  // `activity` is what this process does while it holds the lock, in the
  // words WaitingText puts after "to finish".
  RunLock(std::string programFolder, std::string activity);
  ~RunLock() { Release(); }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // One try. True when this object now holds the lock; false when another
  // process does (`holder`, when given, says which). A lock file that cannot
  // be opened (a program folder that cannot be written) guards nothing:
  // the run goes on as if it held the lock, and meets the folder's fault
  // where it writes.
  bool TryAcquire(Holder* holder = nullptr);
  // Tries until it holds the lock or `stop` says to give up. While another
  // process holds it, `waiting` is told who it is (at once, and again when
  // the holder changes) and `pause` runs between two tries (the default
  // sleeps a moment; the main thread passes one that keeps it answering).
  // Returns whether the lock is held.
  bool Acquire(const std::function<bool()>& stop, const std::function<void(const Holder&)>& waiting,
               const std::function<void()>& pause = {});
  void Release();
  bool Held() const { return held_; }

 private:
  std::string path_;
  std::string activity_;
  bool held_ = false;
};

// A stop for every wait of the process, safe to call from a signal handler
// (the command line's Ctrl-C). Only a wait that is going takes it; it is
// cleared when the next wait begins.
void StopWaiting();
// Whether a wait is going now (the command line lets Ctrl-C end the
// process as usual otherwise).
bool Waiting();

}  // namespace runlock
