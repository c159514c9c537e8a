#pragma once
// The worker that brings maps into the standard form of their game type.
// It renames the files in the Maps folder itself; showing progress and
// rewriting the install log at the end are main-thread steps.
#include <cstdint>
#include <string>
#include <vector>

#include "maintenance/LogRewrite.h"
#include "maintenance/RenameHost.h"
#include "platform/Worker.h"

namespace maintenance {

class RenameFiles final : public Worker {
 public:
  // Works on its own copy of the names.
  RenameFiles(RenameHost& host, std::vector<std::string> names);
  ~RenameFiles() override { Join(); }

 protected:
  void Execute() override;

 private:
  // Renames one entry step by step; stops at a step whose rename fails.
  // Returns whether every step went through.
  bool RenameEntry(std::string& entry, const std::vector<std::string>& prefixes);
  void EndRun();  // [main]

  RenameHost& host_;
  RenameRunSetup setup_;
  int32_t Total;
  int32_t Counter = 1;
  std::vector<std::string> Names;
  // Maps whose file really got a new name, applied to the log at the end.
  std::vector<MapRename> Renamed;
};

}  // namespace maintenance
