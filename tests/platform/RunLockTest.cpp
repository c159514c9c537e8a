/*
 * Checks the run lock on a folder. Holders inside one process share it, while another process is
 * refused and told which process holds it and for what activity. A blocking acquire gives up on
 * its own stop or on the process-wide stop, and takes the lock once the holder is gone. Forked
 * children act as the other process and report back through pipes.
 */
#include "platform/RunLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/TestEnv.h"

namespace {

// What a try by another process finds: whether it got the lock, and whom
// it found holding it.
struct OtherTry {
  bool acquired = false;
  runlock::Holder holder;
};

// Forks a child that makes its own lock on the folder, tries it once and reports back. An empty
// result with acquired false comes back if the pipe cannot be made or the child writes nothing.
OtherTry TryInAnotherProcess(const std::string& folder) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    runlock::RunLock lock(folder, "testing");
    runlock::Holder holder;
    const bool acquired = lock.TryAcquire(&holder);
    // The child sends y or n, the holder's pid, a tab, then the activity, so the reader can split
    // the number from the text.
    const std::string text = (acquired ? "y" : "n") + std::to_string(holder.pid) + "\t" + holder.activity;
    const bool written = ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(out[1]);
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  OtherTry result;
  if (text.empty()) return result;
  result.acquired = text[0] == 'y';
  // atoll stops at the tab, so only the pid digits are taken.
  result.holder.pid = std::atoll(text.c_str() + 1);
  result.holder.activity = text.substr(text.find('\t') + 1);
  return result;
}

}  // namespace

TEST(RunLock, SharedWithinAProcessExclusiveBetweenProcesses) {
  TempDir home;
  runlock::RunLock install(home.Path(), "installing");
  runlock::RunLock rename(home.Path(), "renaming maps");
  ASSERT_TRUE(install.TryAcquire());
  EXPECT_TRUE(rename.TryAcquire());  // the busy flags keep these apart

  OtherTry other = TryInAnotherProcess(home.Path());
  EXPECT_FALSE(other.acquired);
  // The holder reported is this process under the activity of its first holder, not the second.
  EXPECT_EQ(other.holder.pid, ::getpid());
  EXPECT_EQ(other.holder.activity, "installing");
  EXPECT_EQ(runlock::WaitingText(other.holder),
            "Waiting for another Corvane to finish installing (process " + std::to_string(::getpid()) + ")...");

  // Held while any holder of this process still holds it.
  install.Release();
  // Releasing one holder is not enough, because the other still keeps the lock from the child.
  EXPECT_FALSE(TryInAnotherProcess(home.Path()).acquired);
  rename.Release();
  EXPECT_TRUE(TryInAnotherProcess(home.Path()).acquired);
  // And this process can take it again.
  EXPECT_TRUE(install.TryAcquire());
}

TEST(RunLock, AWaitEndsOnItsStopOrOnTheProcessWideStop) {
  TempDir home;
  // A child holds the lock until it is killed.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  // The child takes the lock and then sleeps forever, so the lock stays taken until the child is
  // killed.
  if (holder == 0) {
    runlock::RunLock lock(home.Path(), "converting cache files");
    const char c = lock.TryAcquire() ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    while (true) ::pause();
  }
  char c = 'n';
  // Waiting for the child's report makes the parent's tries start only after the lock is taken.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');

  // Both ways of stopping are tried against the same live holder.
  for (const bool processWide : {false, true}) {
    SCOPED_TRACE(processWide ? "process-wide stop" : "the wait's own stop");
    runlock::RunLock lock(home.Path(), "installing");
    std::vector<runlock::Holder> told;
    int pauses = 0;
    bool stop = false;
    bool waitingSeen = false;
    // Acquire gets a stop test, a callback told about the holder, and a pause run between tries.
    // Here the pause triggers a stop on its third call.
    const bool held = lock.Acquire([&] { return stop; }, [&](const runlock::Holder& h) { told.push_back(h); },
                                   [&] {
                                     waitingSeen = runlock::Waiting();
                                     if (++pauses == 3) {
                                       if (processWide)
                                         runlock::StopWaiting();
                                       else
                                         stop = true;
                                     }
                                   });
    EXPECT_FALSE(held);
    EXPECT_FALSE(lock.Held());
    EXPECT_EQ(pauses, 3);
    EXPECT_TRUE(waitingSeen);
    // The process-wide waiting flag is set during the wait and cleared again once Acquire returns.
    EXPECT_FALSE(runlock::Waiting());
    ASSERT_EQ(told.size(), 1u);  // told once: the holder stayed the same
    EXPECT_EQ(told[0].pid, holder);
    EXPECT_EQ(told[0].activity, "converting cache files");
  }

  // Once the holder is gone the wait ends with the lock.
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  runlock::RunLock lock(home.Path(), "installing");
  int pauses = 0;
  // With the holder killed, the first try succeeds, so no pause runs. An empty holder callback is
  // accepted.
  EXPECT_TRUE(lock.Acquire([] { return false; }, {}, [&] { ++pauses; }));
  EXPECT_EQ(pauses, 0);
}
