#pragma once
// The worker that brings maps into the standard form of their game type.
// It renames the files in the Maps folder itself; showing progress and
// rewriting the install log at the end are main-thread steps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/LogRewrite.h"
#include "maintenance/RenameHost.h"
#include "maintenance/RenameJournal.h"
#include "platform/RunLock.h"
#include "platform/Worker.h"

namespace maintenance {

class RenameFiles final : public Worker {
 public:
  // Works on its own copy of the names. busyFlag: the window's
  // RenamerState.
  RenameFiles(RenameHost& host, std::vector<std::string> names, uint8_t* busyFlag = nullptr);
  ~RenameFiles() override { Join(); }

 protected:
  void Execute() override;

 private:
  // Renames one entry step by step. At a step whose rename fails the map
  // goes back to its old name. Returns whether every step went through.
  bool RenameEntry(std::string& entry, const std::vector<std::string>& steps);
  void EndRun();  // [main]
  // Waits while another Corvane holds the program folder's run lock; false
  // when the wait was stopped.
  bool LockRun();

  RenameHost& host_;
  RenameRunSetup setup_;
  int32_t Total;
  int32_t Counter = 1;
  std::vector<std::string> Names;
  // Every entry with the name its map has now, applied to the log at the end.
  std::vector<MapRename> Renamed;
  std::unique_ptr<RenameJournal> journal_;
  // Held from before the log is read until the log has been rewritten.
  std::unique_ptr<runlock::RunLock> runLock_;
  // The install log as the run read it at its start.
  std::unique_ptr<installlog::LogFile> log_;
};

}  // namespace maintenance
