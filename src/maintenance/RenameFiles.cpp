#include "maintenance/RenameFiles.h"

#include <exception>

#include "maintenance/MapRenaming.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"

namespace maintenance {

RenameFiles::RenameFiles(RenameHost& host, std::vector<std::string> names)
    : host_(host), Total(static_cast<int32_t>(names.size())), Names(std::move(names)) {}

void RenameFiles::Execute() {
  result_.Ask(Total);
  try {
    Step([this] { setup_ = host_.RenameSetup(); });
    const std::vector<std::string> prefixes = ReadFileTypes(setup_.settingsPath);
    for (auto& entry : Names) {
      // Between two maps is the safe point for a stop.
      if (StopRequested()) break;
      const std::string oldName = entry;
      if (RenameEntry(entry, prefixes)) result_.Did();
      // Also an unchanged name: the log then names the map as it is listed.
      Renamed.push_back({oldName, entry});
      SetProgress(Counter - 1, Total);
    }
  } catch (const std::exception& e) {
    result_.Fail(e.what());
  } catch (...) {
    result_.Fail("Map renaming stopped by an unknown error.");
  }
  // The busy flag must go back to 0 whatever happened above.
  Step([this] { EndRun(); });
}

bool RenameFiles::RenameEntry(std::string& entry, const std::vector<std::string>& prefixes) {
  // A name from a map list file must not lead out of the Maps folder.
  if (!text::IsBareFileName(entry)) return false;
  const std::vector<std::string> steps = RenamingSteps(entry, prefixes);
  bool allRenamed = true;
  for (const auto& next : steps) {
    const bool renamed = RenameThroughTemp(setup_.mapsFolder, entry, next);
    if (renamed) entry = next;
    Step([this] { host_.ShowRenameProgress(Counter, Total); });
    if (!renamed) {  // the file keeps the name it had before this step
      allRenamed = false;
      break;
    }
  }
  if (!steps.empty()) ++Counter;
  return allRenamed;
}

void RenameFiles::EndRun() {
  try {
    // The log as it is now, so that installs and deletions made while the
    // run went on are kept.
    if (!setup_.logPath.empty()) RewriteLog(setup_.logPath, Renamed, Occurrences::FirstInLine);
  } catch (const std::exception& e) {
    result_.Fail(e.what());
  }
  host_.RenameRunEnded(result_);
}

}  // namespace maintenance
