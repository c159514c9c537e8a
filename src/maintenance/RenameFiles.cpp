#include "maintenance/RenameFiles.h"

#include <chrono>
#include <exception>
#include <thread>

#include "log/InstallLog.h"
#include "maintenance/MapRenaming.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"

namespace maintenance {

RenameFiles::RenameFiles(RenameHost& host, std::vector<std::string> names, uint8_t* busyFlag)
    : Worker(busyFlag), host_(host), Total(static_cast<int32_t>(names.size())), Names(std::move(names)) {}

void RenameFiles::Execute() {
  result_.Ask(Total);
  try {
    Step([this] { setup_ = host_.RenameSetup(); });
    if (!LockRun()) {
      // Stopped before anything was read or renamed.
      result_.Fail("Renaming was stopped while it waited for another Corvane: no map was renamed.");
      Step([this] { EndRun(); });
      return;
    }
    const std::vector<std::string> prefixes = ReadFileTypes(setup_.settingsPath);
    // A log that cannot be read could not follow the new names: the run
    // stops before it renames anything.
    if (!setup_.logPath.empty()) {
      log_ = std::make_unique<installlog::LogFile>(setup_.logPath);
      log_->Load();
    }

    journal_ = std::make_unique<RenameJournal>(setup_.programFolder, setup_.mapsFolder, setup_.logPath,
                                               Occurrences::FirstInLine);
    std::vector<std::vector<std::string>> steps(Names.size());
    std::vector<bool> planned(Names.size(), false);
    for (size_t i = 0; i < Names.size(); ++i) {
      // A name from a map list file must not lead out of the Maps folder.
      if (!text::IsBareFileName(Names[i])) continue;
      steps[i] = RenamingSteps(Names[i], prefixes);
      planned[i] = journal_->Add(Names[i], steps[i]);
    }
    journal_->Begin();

    for (size_t i = 0; i < Names.size(); ++i) {
      // Between two maps is the safe point for a stop.
      if (StopRequested()) break;
      std::string entry = Names[i];
      if (planned[i] || (steps[i].empty() && text::IsBareFileName(entry))) {
        if (RenameEntry(entry, steps[i])) result_.Did();
      } else if (!steps[i].empty()) {
        // No file to rename (or a name no journal can hold): its first step
        // fails.
        Step([this] { host_.ShowRenameProgress(Counter, Total); });
        ++Counter;
      }
      // Also an unchanged name: the log then names the map as it is listed.
      Renamed.push_back({Names[i], entry});
    }
  } catch (const std::exception& e) {
    result_.Fail(e.what());
  } catch (...) {
    result_.Fail("Map renaming stopped by an unknown error.");
  }
  // The busy flag goes back to 0 with this step whatever happened above.
  LastStep([this] { EndRun(); });
  runLock_.reset();
}

bool RenameFiles::LockRun() {
  runLock_ = std::make_unique<runlock::RunLock>(setup_.programFolder, "renaming maps");
  std::string text;
  bool keepWaiting = true;
  return runLock_->Acquire([&] { return !keepWaiting || StopRequested(); },
                           [&](const runlock::Holder& holder) { text = runlock::WaitingText(holder); },
                           [&] {
                             Step([&] { keepWaiting = host_.RenameWaiting(text); });
                             std::this_thread::sleep_for(std::chrono::milliseconds(50));
                           });
}

bool RenameFiles::RenameEntry(std::string& entry, const std::vector<std::string>& steps) {
  const std::string oldName = entry;
  bool allRenamed = true;
  for (const auto& next : steps) {
    const bool renamed = RenameThroughTemp(setup_.mapsFolder, entry, next);
    if (renamed) entry = next;
    Step([this] { host_.ShowRenameProgress(Counter, Total); });
    if (!renamed) {
      // Half-way between two names is neither the old one nor the new one:
      // back to the name the log still gives it.
      if (entry != oldName && files::RenameFile(setup_.mapsFolder + entry, setup_.mapsFolder + oldName))
        entry = oldName;
      allRenamed = false;
      break;
    }
  }
  if (!steps.empty()) ++Counter;
  return allRenamed;
}

void RenameFiles::EndRun() {
  if (journal_) {
    // The log as it is now, so that installs and deletions made while the
    // run went on are kept.
    const std::string error = journal_->Settle(Renamed, log_.get());
    if (!error.empty()) {
      int givenBack = 0;
      for (const MapRename& r : Renamed)
        if (r.newName != r.oldName) ++givenBack;
      result_.Done -= givenBack;
      result_.Fail(error);
    }
    journal_.reset();
  }
  log_.reset();
  host_.RenameRunEnded(result_);
}

}  // namespace maintenance
