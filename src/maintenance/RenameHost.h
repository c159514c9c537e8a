#pragma once
// What a renaming run needs from the window that starts it. The run calls
// these only from its main-thread steps.
#include <string>

class Outcome;

namespace maintenance {

// Read once when the run begins.
struct RenameRunSetup {
  std::string mapsFolder;     // ends with a delimiter
  std::string settingsPath;   // the game-type prefixes
  std::string logPath;        // the install log of the current game
  std::string programFolder;  // where the run keeps its journal
};

class RenameHost {
 public:
  virtual ~RenameHost() = default;
  virtual RenameRunSetup RenameSetup() const = 0;
  // While the run waits for another Corvane to end its run: the text to
  // show. False once the user has stopped the wait.
  virtual bool RenameWaiting(const std::string& text) = 0;
  // After each renaming step: map `number` of `total` is being renamed.
  virtual void ShowRenameProgress(int number, int total) = 0;
  // The run's last step, after the install log has been brought in line.
  virtual void RenameRunEnded(const Outcome& outcome) = 0;
};

}  // namespace maintenance
