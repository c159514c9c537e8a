#pragma once
// What an install run needs from the window that starts it. The run calls
// these only from its main-thread steps.
#include <string>

#include "install/InstallProgress.h"
#include "settings/SettingsFile.h"

class Outcome;

// Read once when the run begins.
struct InstallRunSetup {
  std::string programFolder;  // holds the staging folder Zips/ and ZipLog.log
  std::string gameRoot;       // empty while no game is located
  std::string logPath;        // the install log of the current game
  bool smartInstall = true;
  bool installOlder = false;
  DesignatedFolders folders;
  std::string mapExtension;  // of the current game, to count the maps placed
  // The game lists new maps only after its next start: the run says so
  // once at its end when it placed maps.
  bool noteMapsListedAfterStart = false;
};

class InstallHost {
 public:
  virtual ~InstallHost() = default;
  virtual InstallRunSetup InstallSetup() const = 0;
  // Before each archive: shows which one is installed; false once the user
  // has stopped installing.
  virtual bool InstallingArchive(const std::string& archiveName, int number, int total) = 0;
  // While the run waits for another Corvane to end its run: the text to
  // show. False once the user has stopped installing.
  virtual bool InstallWaiting(const std::string& text) = 0;
  // An archive that is not one: its text in the status bar.
  virtual void ShowInstallStatus(const std::string& text) = 0;
  virtual void ShowInstallMessage(const std::string& text) = 0;
  // Archives done, bytes written and the files' fates so far: at the start,
  // after each archive, now and then within a long one, and once more with
  // `ended` set just before the last step.
  virtual void InstallProgressed(const InstallProgress& progress) = 0;
  // The run's last step.
  virtual void InstallRunEnded(const Outcome& outcome) = 0;
};
