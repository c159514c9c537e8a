#pragma once
// What an install run would do with each entry of a listed archive, decided
// before anything is inflated: where the entry's file goes and whether it
// is placed, replaces a file, or leaves the game's file alone. The run
// extracts only the entries its plan places; the install preview shows the
// same plan.
#include <string>
#include <vector>

#include "install/InstallHost.h"
#include "install/Installer.h"

namespace zip {
class ZipBuilder;
}

namespace installer {

// The folder a file goes to: the game root and the designated folder of its
// extension. Empty when the file has no place in the game; `refusal` then
// says why (see GameFileFolder).
std::string TargetFolderOf(const InstallRunSetup& setup, const std::string& name, std::string* refusal = nullptr);

enum class PlanAction {
  New,            // no file of that name in the game: placed
  Replace,        // the game's file is replaced (older, or Install Older is on)
  KeepNewer,      // the game's file is newer than the entry: it stays
  KeepEqual,      // the game's file has the entry's date: it stays
  KeepExisting,   // Smart Install is off and a file is there: it stays
  KeepSettings,   // the game's settings file (.ini) stays: an archive never replaces one
  EarlierOfName,  // an earlier entry of the same name decides what the game holds
  NotPlaced,      // see `reason`
};

struct PlannedEntry {
  std::string storedName;  // as listed
  std::string name;        // the bare file name the entry is written under
  std::string folder;      // target folder; empty when the file has no place
  PlanAction action = PlanAction::NotPlaced;
  std::string reason;  // why not placed; empty when the component reports it itself
  // What the run acts on: the Smart Install decision and the DateText of
  // the file found at the target (empty when none).
  Placement placement = Placement::Keep;
  std::string existingDate;
  std::string decisionError;  // the game file's date did not parse back
  // Whether the entry's data must be inflated for the run.
  bool extract = false;
};

struct InstallPlan {
  std::vector<PlannedEntry> entries;  // one per listed entry, in listing order
  // The entries to extract, for ZipBuilder::Extract(wanted).
  std::vector<bool> Wanted() const;
};

// Decides every listed entry of `zip` against the game's files as they are
// now. Reads file dates only; writes nothing. Throws std::runtime_error
// when a game file's date does not parse back (as DecidePlacement does).
InstallPlan PlanInstall(const zip::ZipBuilder& zip, const InstallRunSetup& setup);

// "new", "replace", "keep (newer)", ... as the preview shows an action.
std::string PlanActionText(const PlannedEntry& entry);

}  // namespace installer
