#pragma once
// The worker that brings maps into the standard form of their game type.
// Everything that touches the main window runs in its four main-thread
// steps; the worker renames the files in the Maps folder itself.
#include <cstdint>
#include <string>
#include <vector>

#include "maintenance/LogRewrite.h"

class TForm1;

namespace maintenance {

class RenameFiles {
 public:
  // Copies the names and starts the run on its own thread at once; the
  // worker frees itself when its run ends.
  static void Start(TForm1& form, const std::vector<std::string>& names);

 private:
  RenameFiles(TForm1& form, const std::vector<std::string>& names);
  void Execute();
  // Renames one entry step by step; stops at a step whose rename fails.
  void RenameEntry(std::string& entry, const std::vector<std::string>& prefixes);

  // Main-thread steps.
  void StartRun();
  void FetchLogPath();
  void ShowProgress();
  void EndRun();

  TForm1& Form;
  int32_t Total;
  int32_t Counter = 1;
  std::string OldName;
  std::string MapsFolder;
  std::string LogPath;
  std::vector<std::string> Names;

  std::string SettingsPath;
  bool Terminated = false;
  // Maps whose file really got a new name, applied to the log at the end.
  std::vector<MapRename> Renamed;
  std::string Failure;  // an error that stopped the run, reported at the end
};

}  // namespace maintenance
