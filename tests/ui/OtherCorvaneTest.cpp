// The window while another Corvane holds the program folder's run lock: its
// commands and runs wait with the window answering, say for whom they wait,
// stop on Stop Installing having changed nothing, and go on once the other
// process lets go.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "install/Installer.h"
#include "maintenance/MaintenanceFixture.h"
#include "platform/Files.h"
#include "platform/RunLock.h"
#include "support/ZipFixtures.h"

namespace {

// A child process that holds the lock until it is killed.
class OtherCorvane {
 public:
  // The constructor forks a child that tries the run lock and reports 'y' or 'n' over a pipe. The
  // parent blocks on the read, so Holding() is settled before the constructor returns. A failed
  // pipe leaves pid_ at -1 and holding_ false.
  OtherCorvane(const std::string& programFolder, const std::string& activity) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      // The child builds the lock on the folder and activity the test passes. It then pauses
      // forever, so the lock stays held until LetGo sends SIGKILL.
      runlock::RunLock lock(programFolder, activity);
      const char held = lock.TryAcquire() ? 'y' : 'n';
      // If the report cannot be written, the child exits at once. The parent's read then sees end
      // of file and leaves holding_ false.
      if (::write(ready[1], &held, 1) != 1) ::_exit(1);
      while (true) ::pause();
    }
    ::close(ready[1]);
    char held = 'n';
    // Only a one-byte read of 'y' counts as holding. An error or end of file leaves holding_
    // false, which each test's ASSERT_TRUE(Holding()) turns into a failure.
    holding_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
  }
  ~OtherCorvane() { LetGo(); }
  bool Holding() const { return holding_; }
  int Pid() const { return pid_; }
  // Ends the process, which lets its lock go.
  void LetGo() {
    // Returning on a non-positive pid makes a second call do nothing, for example the destructor's
    // call after an explicit LetGo.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Pid() returns -1 from here on, so WaitText must be built before LetGo.
    pid_ = -1;
  }

 private:
  int pid_ = -1;
  bool holding_ = false;
};

// One log record naming the map, its archive and its texture. These are the same three files the
// first test lays out and expects an uninstall to remove.
const std::string kRecord = Record({"DM-Foo.ut2", "foo.zip", "Foo.utx"});

// Builds the expected wait status. For pid 4242 and "installing" it gives "Waiting for another
// Corvane to finish installing (process 4242)...".
std::string WaitText(const OtherCorvane& other, const std::string& activity) {
  return "Waiting for another Corvane to finish " + activity + " (process " + std::to_string(other.Pid()) + ")...";
}

}  // namespace

TEST(OtherCorvane, AWindowCommandWaitsAndStopsOrGoesOn) {
  struct Case {
    const char* what;
    bool stop;  // Stop Installing while it waits; else the other one ends
  };
  // Both cases share one setup. The stop case presses Stop Installing from inside the wait
  // callback; the other ends the lock holder so the wait can go on.
  for (const Case c : {Case{"stopped", true}, Case{"let go", false}}) {
    SCOPED_TRACE(c.what);
    MaintenanceFixture t;
    t.ListMaps({"DM-Foo.ut2"});
    WriteFile(t.app.Game / "Textures/Foo.utx", "tex");
    t.WriteLog({kRecord});
    // The lock is taken on t.app.Home, the folder the form works in, with the activity that the
    // wait message must repeat.
    OtherCorvane other(t.app.Home.Path(), "converting cache files");
    ASSERT_TRUE(other.Holding());
    const std::string waitText = WaitText(other, "converting cache files");
    std::vector<std::string> told;
    t.Form().OnWaiting = [&](const std::string& text) {
      told.push_back(text);
      // The window answers while it waits: a command of the user's runs.
      if (c.stop)
        t.Form().StopInstalling1Click();
      else
        other.LetGo();
    };
    // Queues one true answer for a dialog the command shows.
    t.app.Dialogs.Answers = {true};
    t.Form().Run(&TForm1::UninstallMap1Click);
    // Exactly one entry in told shows the form reported the wait once, and not again after the
    // callback returned.
    EXPECT_EQ(told, std::vector<std::string>{waitText});
    if (c.stop) {
      EXPECT_EQ(t.Status(), "Stopped waiting for another Corvane: nothing was changed.");
      EXPECT_FALSE(t.Form().LastOutcome.Succeeded());
      EXPECT_TRUE(Exists(t.Maps("DM-Foo.ut2")));
      EXPECT_TRUE(Exists(t.app.Game / "Textures/Foo.utx"));
      // Map and texture still in place and a log holding only kRecord are what "nothing was
      // changed" means here.
      EXPECT_EQ(t.Log(), std::vector<std::string>{kRecord});
    } else {
      EXPECT_EQ(t.Status(), "DM-Foo.ut2 Uninstalled.");
      EXPECT_FALSE(Exists(t.Maps("DM-Foo.ut2")));
      EXPECT_FALSE(Exists(t.app.Game / "Textures/Foo.utx"));
      // Once the lock holder ends, the uninstall removes the map, its texture and its record,
      // leaving an empty log.
      EXPECT_TRUE(t.Log().empty());
    }
  }
}

TEST(OtherCorvane, AnInstallRunWaitsOnItsThreadAndStopsHavingChangedNothing) {
  MaintenanceFixture t;
  TempDir archives;
  WriteFile(archives / "pack.zip", zipfixture::MakeZip({{"DM-Pack.ut2", "map", 1'100'000'000}}));
  OtherCorvane other(t.app.Home.Path(), "installing");
  ASSERT_TRUE(other.Holding());
  std::vector<std::string> told;
  t.Form().OnWaiting = [&](const std::string& text) {
    told.push_back(text);
    // Inside the callback the status already shows the wait text, so the form sets the status
    // before it calls OnWaiting.
    EXPECT_EQ(t.Status(), text);
    t.Form().StopInstalling1Click();
  };
  // Cleared so that Problems afterwards holds only this run's entries.
  t.Form().LastOutcome.Clear();
  t.Form().StartInstallRun({archives / "pack.zip"});
  // The run goes on a worker thread. WaitForWorkers blocks until it ends, so the checks below see
  // the finished state.
  t.app.WaitForWorkers();
  EXPECT_EQ(told, std::vector<std::string>{WaitText(other, "installing")});
  // A stopped run still ends with the usual finish status and InstallerState back at 0, with the
  // stop recorded as the first problem.
  EXPECT_EQ(t.Status(), "Installing Finnished.");
  EXPECT_EQ(t.Form().InstallerState, 0);
  ASSERT_FALSE(t.Form().LastOutcome.Problems.empty());
  EXPECT_EQ(t.Form().LastOutcome.Problems[0].reason, installer::StoppedWaitingText());
  EXPECT_FALSE(Exists(t.Maps("DM-Pack.ut2")));
  EXPECT_FALSE(Exists(t.LogPath()));
  // No installed map, no log file and no Zips folder under Home show the stop came before anything
  // was written.
  EXPECT_FALSE(files::DirectoryExists(t.app.Home / "Zips"));

  // The next run, once the other one has ended, installs.
  other.LetGo();
  // Same archive with the lock now free: this run installs and adds one log record.
  t.Form().StartInstallRun({archives / "pack.zip"});
  t.app.WaitForWorkers();
  EXPECT_TRUE(Exists(t.Maps("DM-Pack.ut2")));
  EXPECT_EQ(t.Log().size(), 1u);
}

TEST(OtherCorvane, ARenamingRunWaitsAndStopsWithItsNamesUntouched) {
  MaintenanceFixture t;
  t.ListMaps({"dmfoo.ut2"});
  t.WriteLog({Record({"dmfoo.ut2", "foo.zip"})});
  OtherCorvane other(t.app.Home.Path(), "installing");
  ASSERT_TRUE(other.Holding());
  // The callback ignores the text and stops at once.
  t.Form().OnWaiting = [&](const std::string&) { t.Form().StopInstalling1Click(); };
  t.Form().LastOutcome.Clear();
  t.Form().StartRenameRun({"dmfoo.ut2"});
  t.app.WaitForWorkers();
  // RenamerState back at 0, the lowercase name kept and the record unchanged show the stop came
  // before any rename.
  EXPECT_EQ(t.Form().RenamerState, 0);
  EXPECT_FALSE(t.Form().LastOutcome.Succeeded());
  EXPECT_TRUE(Exists(t.Maps("dmfoo.ut2")));
  EXPECT_EQ(t.Log(), std::vector<std::string>{Record({"dmfoo.ut2", "foo.zip"})});
}
