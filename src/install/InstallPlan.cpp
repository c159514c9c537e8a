#include "install/InstallPlan.h"

#include <exception>
#include <map>

#include "formats/ZipBuilder.h"
#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "platform/Text.h"

namespace installer {

std::string TargetFolderOf(const InstallRunSetup& setup, const std::string& name, std::string* refusal) {
  return GameFileFolder(setup.gameRoot, setup.folders.Of(text::ExtractFileExt(name)), name, refusal);
}

std::vector<bool> InstallPlan::Wanted() const {
  std::vector<bool> wanted(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) wanted[i] = entries[i].extract;
  return wanted;
}

namespace {

PlanAction KeepActionOf(bool smartInstall, const std::string& existingDate, dates::LocalTime entryDate) {
  if (!smartInstall) return PlanAction::KeepExisting;
  const std::optional<dates::LocalTime> existing = dates::ParseDateText(existingDate);
  return existing && *existing - entryDate >= 1 ? PlanAction::KeepNewer : PlanAction::KeepEqual;
}

// Whether extraction writes the entry at all; the component reports those it
// does not.
bool ComponentWrites(const zip::ZipDirEntry& entry) {
  return !entry.SetupFile && !entry.SymbolicLink && !entry.Encrypted && entry.MethodSupported;
}

}  // namespace

InstallPlan PlanInstall(const zip::ZipBuilder& zip, const InstallRunSetup& setup) {
  InstallPlan plan;
  plan.entries.resize(static_cast<size_t>(zip.Count()));
  // Every entry of one name is written to the same staged file, so the last
  // one the component writes is what a placement puts in the game.
  std::map<std::string, std::string> stagedDate;  // bare name -> DateText of its staged file
  for (int i = 0; i < zip.Count(); ++i) {
    const zip::ZipDirEntry& entry = zip.DirEntry(i);
    if (ComponentWrites(entry)) stagedDate[EntryFileName(entry.FileName)] = dates::DateText(entry.DateTime());
  }
  // The first entry of a name to be decided takes its staged file, placed
  // or cleared; the later ones find none. Names placed, with the date the
  // game's file then has.
  std::map<std::string, bool> decided;
  std::map<std::string, std::string> placedDate;

  for (int i = 0; i < zip.Count(); ++i) {
    const zip::ZipDirEntry& entry = zip.DirEntry(i);
    PlannedEntry& p = plan.entries[static_cast<size_t>(i)];
    p.storedName = entry.FileName;
    p.name = EntryFileName(entry.FileName);
    // The checks come in the order the run reports them.
    if (entry.SetupFile) {
      p.reason = "it is the package's own setup file";
      continue;
    }
    if (!text::IsBareFileName(p.name)) {
      p.reason = "it has no usable file name";
      continue;
    }
    if (entry.SymbolicLink) {
      p.reason = "it is a symbolic link";
      continue;
    }
    if (!IsInstallableName(p.name)) {
      p.reason = UninstallableNameReason(p.name);
      continue;
    }
    p.folder = TargetFolderOf(setup, p.name, &p.reason);
    if (p.folder.empty()) continue;
    p.reason.clear();

    const bool first = decided.emplace(p.name, true).second;
    const auto placed = placedDate.find(p.name);
    const std::string target = p.folder + p.name;
    const dates::LocalTime entryDate = entry.DateTime();
    if (placed != placedDate.end())
      p.existingDate = placed->second;
    else if (files::FileExists(target))
      p.existingDate = installlog::FileDateText(target);
    try {
      p.placement = DecidePlacement(setup.smartInstall, setup.installOlder, p.existingDate, entryDate);
    } catch (const std::exception& e) {
      p.decisionError = e.what();
      p.reason = e.what();
      continue;
    }
    if (!files::DirectoryExists(p.folder)) {
      p.reason = "the folder does not exist";
      continue;
    }
    // The player's own settings are never overwritten, whatever the dates
    // and settings say; a new settings file is placed as any file is.
    const bool settingsFile = text::SameText(text::ExtractFileExt(p.name), ".ini") && files::FileExists(target);
    if (settingsFile) p.placement = Placement::Keep;
    const bool keeps =
        p.placement == Placement::Keep || (p.placement == Placement::PlaceIfAbsent && !p.existingDate.empty());
    if (!first && (keeps || ComponentWrites(entry))) {
      p.action = PlanAction::EarlierOfName;
    } else if (settingsFile) {
      p.action = PlanAction::KeepSettings;
    } else if (keeps) {
      p.action = KeepActionOf(setup.smartInstall, p.existingDate, entryDate);
    } else if (first && stagedDate.count(p.name) != 0) {
      p.action = p.existingDate.empty() ? PlanAction::New : PlanAction::Replace;
      placedDate[p.name] = stagedDate[p.name];
    } else {
      // Nothing of this entry is written: the component says why.
      p.reason = entry.Encrypted ? "it is encrypted" : "its compression method is not supported";
    }
  }

  // Every entry of a placed name is extracted, in archive order, as a full
  // extraction would: the staged file is the last one written.
  for (size_t i = 0; i < plan.entries.size(); ++i) {
    PlannedEntry& p = plan.entries[i];
    if (!p.folder.empty() && ComponentWrites(zip.DirEntry(static_cast<int>(i))))
      p.extract = placedDate.count(p.name) != 0;
  }
  return plan;
}

std::string PlanActionText(const PlannedEntry& entry) {
  switch (entry.action) {
    case PlanAction::New: return "new";
    case PlanAction::Replace: return "replace";
    case PlanAction::KeepNewer: return "keep (the game's file is newer)";
    case PlanAction::KeepEqual: return "keep (the game's file has the same date)";
    case PlanAction::KeepExisting: return "keep (Smart Install is off)";
    case PlanAction::KeepSettings: return "keep (settings file)";
    case PlanAction::EarlierOfName: return "as the earlier entry of the same name";
    case PlanAction::NotPlaced: break;
  }
  return "not placed: " + entry.reason;
}

}  // namespace installer
