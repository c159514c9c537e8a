/*
 * Plans and carries out the uninstall of one install-log record. PlanUninstall combines the log's
 * rule (delete only files no other line names) with the record's receipt when a valid one exists,
 * giving each file a step: delete, put back, pass on to a later install's receipt, or none.
 * CarryOutUninstall runs the steps with the primary file last and batches deletions into one Trash
 * call. It saves the later receipts it changed, and only when nothing failed does it remove the
 * record from the log along with the receipt and kept files. The path-taking helpers load the log
 * and call their In variants.
 */
#include "maintenance/MapDeletion.h"

#include <algorithm>
#include <map>

#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/FolderFiles.h"
#include "platform/Text.h"
#include "platform/Trash.h"
#include "settings/SettingsFile.h"

namespace maintenance {
namespace {

// The result is whatever LoadInstallLog puts into the vector.
std::vector<std::string> LoadLog(const std::string& logPath) {
  std::vector<std::string> lines;
  installlog::LoadInstallLog(logPath, lines);
  return lines;
}

// A designated folder is a folder name below the game root; a settings file
// that says otherwise must not send deletions elsewhere.

}  // namespace

std::string FindMapRecord(const std::string& logPath, const std::string& mapName) {
  if (mapName.empty()) return {};
  return FindMapRecordIn(LoadLog(logPath), mapName);
}

std::string FindMapRecordIn(const std::vector<std::string>& lines, const std::string& mapName) {
  if (mapName.empty()) return {};
  for (const auto& line : lines) {
    // The first field is the primary file; a line without a TAB is compared whole, because substr
    // with npos takes the entire line.
    const size_t tab = line.find('\t');
    if (text::SameText(line.substr(0, tab), mapName)) return line;
  }
  return {};
}

int CountOtherRecordsNaming(const std::string& logPath, const std::string& name, const std::string& ownRecord) {
  return CountOtherRecordsNamingIn(LoadLog(logPath), name, ownRecord);
}

int CountOtherRecordsNamingIn(const std::vector<std::string>& lines, const std::string& name,
                              const std::string& ownRecord) {
  const std::string wanted = text::LocaleUpper(name);
  const std::string own = text::LocaleUpper(ownRecord);
  bool ownSkipped = false;
  int count = 0;
  for (const auto& line : lines) {
    const std::vector<std::string> fields = text::Split(line, '\t');
    const bool names = std::any_of(fields.begin(), fields.end(),
                                   [&](const std::string& field) { return text::LocaleUpper(field) == wanted; });
    // Exactly one line is skipped: the first line equal to ownRecord (case ignored), or, when
    // ownRecord is empty, the first line that names the file. For example, three lines naming X,
    // one of them the record itself, give 2.
    if (!ownSkipped && (ownRecord.empty() ? names : text::LocaleUpper(line) == own)) {
      ownSkipped = true;
      continue;
    }
    if (names) ++count;
  }
  return count;
}

bool DeleteIfPresent(const std::string& path) {
  trash::Discard(path);
  // Success is judged by the path being gone afterwards, so a file that was already missing counts
  // as deleted.
  return !files::FileExists(path);
}

bool DeleteAnyCase(const std::string& folder, const std::string& fileName) {
  bool gone = true;
  // Every spelling of the name found in the folder listing must go for the result to be true.
  for (const auto& path : files::FolderFiles(folder).FindAll(fileName))
    if (!DeleteIfPresent(path)) gone = false;
  return gone;
}

std::string InstalledFileFolder(const std::string& gameRoot, const std::string& settingsPath,
                                const std::string& fileName, std::string* refusal) {
  // A name that is not bare gets an empty folder and no refusal text.
  if (!text::IsBareFileName(fileName)) return {};
  return GameFileFolder(gameRoot, DesignatedFolder(settingsPath, text::ExtractFileExt(fileName)), fileName, refusal);
}

std::vector<std::string> FilesToUninstall(const std::string& logPath, const std::string& record) {
  return FilesToUninstallIn(LoadLog(logPath), record);
}

std::vector<std::string> FilesToUninstallIn(const std::vector<std::string>& lines, const std::string& record) {
  std::vector<std::string> files;
  installlog::RecordFileList(record, files, true);
  // The archive is never a file of the game, whatever its extension.
  const std::string archive = installlog::RecordArchiveName(record);
  // The second name in the list is the archive, as FindTreeNodeRecord also reads it, so it is
  // dropped by position; the filter below also drops any other name equal to it.
  if (files.size() > 1) files.erase(files.begin() + 1);
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const std::string& f) { return f.empty() || text::SameText(f, archive); }),
              files.end());
  // A file that another record names too stays for that record (the count
  // includes this record itself).
  // The lines are upper-cased once for all the files.
  std::vector<std::string> upper;
  upper.reserve(lines.size());
  for (const std::string& line : lines) upper.push_back(text::LocaleUpper(line));
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const std::string& f) {
                               const std::string needle = text::LocaleUpper(f);
                               // A count above 1 keeps the file: any line containing the name as a
                               // substring counts, the record's own line included. For example, a
                               // file in its own record and in one other line gives 2.
                               return std::count_if(upper.begin(), upper.end(), [&](const std::string& line) {
                                        return line.find(needle) != std::string::npos;
                                      }) > 1;
                             }),
              files.end());
  return files;
}

int UninstallRecord(const std::string& gameRoot, const std::string& settingsPath, const std::string& logPath,
                    const std::string& record, std::vector<std::string>* refusals) {
  installlog::LogFile log(logPath);
  log.Load();
  return UninstallRecord(gameRoot, settingsPath, log, record, refusals);
}

int UninstallRecord(const std::string& gameRoot, const std::string& settingsPath, installlog::LogFile& log,
                    const std::string& record, std::vector<std::string>* refusals) {
  // Planned on the lines this LogFile holds; refusals are collected both as refusals and as notes.
  const UninstallPlan plan = PlanUninstall(gameRoot, settingsPath, log.Path(), log.Lines(), record);
  // The empty ask function makes every question answer no, so changed copies are dropped rather
  // than put back.
  return CarryOutUninstall(log.Path(), log, plan, {}, refusals, refusals);
}

namespace {

// The receipts of the records after `record` in the log, in log order.
std::vector<std::pair<std::string, receipts::Receipt>> LaterReceipts(const std::string& logPath,
                                                                     const std::vector<std::string>& lines,
                                                                     const std::string& record) {
  std::vector<std::pair<std::string, receipts::Receipt>> later;
  const std::string own = text::LocaleUpper(record);
  size_t i = 0;
  while (i < lines.size() && text::LocaleUpper(lines[i]) != own) ++i;
  for (++i; i < lines.size(); ++i) {
    // Later records without a receipt, or with one that fails to load, are skipped.
    const std::string path = receipts::PathOf(logPath, lines[i]);
    if (path.empty()) continue;
    if (std::optional<receipts::Receipt> r = receipts::Load(path)) later.emplace_back(path, std::move(*r));
  }
  return later;
}

// True when the run left its own file in the game.
bool InGame(receipts::Fate fate) { return fate == receipts::Fate::Placed || fate == receipts::Fate::Replaced; }

// A file of the record deleted by the install log's rule, from the folder
// its extension goes to now.
void AddDeletion(UninstallPlan& plan, const std::string& gameRoot, const std::string& settingsPath,
                 const std::string& file) {
  UninstallStep step;
  step.action = UninstallStep::Action::Delete;
  std::string refusal;
  step.folder = InstalledFileFolder(gameRoot, settingsPath, file, &refusal);
  step.name = file;
  // The step is added even with an empty folder, and CarryOutUninstall counts it as failed.
  if (step.folder.empty()) plan.refusals.push_back(refusal);
  plan.steps.push_back(step);
  plan.toDelete.push_back(file);
}

}  // namespace

UninstallPlan PlanUninstall(const std::string& gameRoot, const std::string& settingsPath, const std::string& logPath,
                            const std::vector<std::string>& lines, const std::string& record) {
  UninstallPlan plan;
  plan.record = record;
  // Without a receipt: the record's files that no other line names.
  const std::vector<std::string> unshared = FilesToUninstallIn(lines, record);
  auto isUnshared = [&](const std::string& name) {
    return std::any_of(unshared.begin(), unshared.end(), [&](const std::string& f) { return text::SameText(f, name); });
  };
  const std::string path = receipts::PathOf(logPath, record);
  if (!path.empty()) {
    std::string why;
    plan.receipt = receipts::Load(path, &why);
    if (plan.receipt) {
      for (const receipts::Entry& e : plan.receipt->entries) {
        // A receipt never sends a deletion or a put-back anywhere else than
        // the one rule for where a file goes allows.
        if (!text::IsBareFileName(e.name) ||
            (InGame(e.fate) && !gameRoot.empty() && GameFileFolder(gameRoot, e.folder, e.name).empty())) {
          why = "it names " + e.Target() + ", which is outside the game's folders";
          plan.receipt.reset();
          break;
        }
      }
    }
    if (plan.receipt) {
      plan.receiptPath = path;
    } else {
      // An ignored receipt is deleted only after a successful uninstall, and its problem is shown
      // as a note.
      plan.ignoredReceipt = path;
      plan.receiptProblem = "The receipt of " + installlog::RecordArchiveName(record) + " was ignored (" + why +
                            "): its files are uninstalled as the install log alone says.";
    }
  }

  // Without a valid receipt, only the log's rule is used.
  if (!plan.receipt) {
    for (const std::string& file : unshared) {
      if (!text::IsBareFileName(file)) continue;  // can never lead into the game folders
      AddDeletion(plan, gameRoot, settingsPath, file);
    }
    return plan;
  }

  const std::vector<receipts::Entry>& entries = plan.receipt->entries;
  const auto later = LaterReceipts(logPath, lines, record);
  for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
    const receipts::Entry& e = entries[static_cast<size_t>(k)];
    UninstallStep step;
    step.entry = k;
    step.name = e.name;
    // The file is where the install put it; a designated folder that now
    // leads out of the game is refused all the same, as without a receipt.
    std::string refusal;
    // The designated folder the settings give now must be valid before the receipt's recorded
    // folder is used.
    step.folder = InstalledFileFolder(gameRoot, settingsPath, e.name, &refusal);
    if (!step.folder.empty()) step.folder = GameFileFolder(gameRoot, e.folder, e.name, &refusal);
    if (InGame(e.fate)) {
      // The earliest later receipt in log order that has an in-game entry on the same target takes
      // over the step.
      for (const auto& [laterPath, laterReceipt] : later) {
        for (size_t j = 0; j < laterReceipt.entries.size() && step.later.empty(); ++j) {
          if (InGame(laterReceipt.entries[j].fate) && laterReceipt.entries[j].SameTarget(e)) {
            step.later = laterPath;
            step.laterEntry = static_cast<int>(j);
          }
        }
        if (!step.later.empty()) break;
      }
    }
    // Kept and NotPlaced entries, and placed files that another line names, get none of these
    // three actions.
    if (!step.later.empty()) {
      step.action = UninstallStep::Action::PassOn;
    } else if (e.fate == receipts::Fate::Placed && isUnshared(e.name)) {
      step.action = UninstallStep::Action::Delete;
      plan.toDelete.push_back(e.name);
    } else if (e.fate == receipts::Fate::Replaced) {
      step.action = UninstallStep::Action::PutBack;
      plan.toPutBack.push_back(e.Target());
    }
    // A refusal is recorded only for the actions that would touch the disk.
    if (step.folder.empty() &&
        (step.action == UninstallStep::Action::Delete || step.action == UninstallStep::Action::PutBack))
      plan.refusals.push_back(refusal);
    plan.steps.push_back(step);
  }
  // A file of the record that the receipt does not name (a map renamed
  // since) goes as it would without a receipt.
  for (const std::string& file : unshared) {
    if (!text::IsBareFileName(file) || std::any_of(entries.begin(), entries.end(), [&](const receipts::Entry& e) {
          return text::SameText(e.name, file);
        }))
      continue;
    AddDeletion(plan, gameRoot, settingsPath, file);
  }
  return plan;
}

int CarryOutUninstall(const std::string& logPath, installlog::LogFile& log, const UninstallPlan& plan,
                      const std::function<bool(const std::string&)>& ask, std::vector<std::string>* refusals,
                      std::vector<std::string>* notes) {
  auto note = [&](const std::string& text) {
    if (notes) notes->push_back(text);
  };
  // Without an ask function every question answers no.
  auto question = [&](const std::string& text) { return ask ? ask(text) : false; };
  if (!plan.receiptProblem.empty()) note(plan.receiptProblem);
  if (refusals) refusals->insert(refusals->end(), plan.refusals.begin(), plan.refusals.end());
  const std::string store = receipts::StoreOf(logPath);
  const std::string archive = installlog::RecordArchiveName(plan.record);
  int failed = 0;
  std::map<std::string, receipts::Receipt> changedLater;
  std::vector<std::string> dropped;  // kept files no receipt needs any more
  // The primary file goes last, so that an uninstall cut short can be run
  // again on its map.
  std::vector<const UninstallStep*> order;
  const std::string primary = plan.record.substr(0, plan.record.find('\t'));
  // Steps keep their plan order, except that the primary file's steps are moved to the end.
  for (const UninstallStep& step : plan.steps)
    if (!text::SameText(step.name, primary)) order.push_back(&step);
  for (const UninstallStep& step : plan.steps)
    if (text::SameText(step.name, primary)) order.push_back(&step);
  // The files to delete go together, one folder listing each and one wait
  // for the Trash's disk, before the primary file's step.
  std::map<std::string, files::FolderFiles> listings;
  std::vector<std::vector<std::string>> pending;  // each step's spellings on disk
  // A single DiscardAll handles the whole batch; a step counts as failed if any of its spellings
  // survives.
  auto deletePending = [&] {
    std::vector<std::string> paths;
    for (const auto& spellings : pending) paths.insert(paths.end(), spellings.begin(), spellings.end());
    trash::DiscardAll(paths);
    for (const auto& spellings : pending)
      if (std::any_of(spellings.begin(), spellings.end(), [](const std::string& f) { return files::FileExists(f); }))
        ++failed;
    pending.clear();
  };
  for (const UninstallStep* next : order) {
    const UninstallStep& step = *next;
    using Action = UninstallStep::Action;
    // The batched deletions are flushed before the last step runs, so the primary file always goes
    // after the other files.
    if (next == order.back()) deletePending();
    if (step.action == Action::Leave) continue;
    if (step.action == Action::PassOn) {
      // The later install's file stays; it now gives back what stood
      // there before this install.
      const receipts::Entry& e = plan.receipt->entries[static_cast<size_t>(step.entry)];
      // Each later receipt is loaded once and changed in memory, then saved after every step; when
      // it cannot be loaded, the step is silently skipped.
      auto it = changedLater.find(step.later);
      if (it == changedLater.end()) {
        std::optional<receipts::Receipt> r = receipts::Load(step.later);
        if (!r) continue;
        it = changedLater.emplace(step.later, std::move(*r)).first;
      }
      receipts::Entry& l = it->second.entries[static_cast<size_t>(step.laterEntry)];
      if (l.kept == e.kept && l.fate == e.fate) continue;  // passed on already
      // The later install's own kept file is no longer needed and is marked for deletion.
      if (!l.kept.empty() && l.kept != e.kept) dropped.push_back(l.kept);
      // For example, if this install replaced the game's file and kept it as K, the later entry
      // now says Replaced with K, so its uninstall puts the game's file back.
      l.fate = e.fate;
      l.kept = e.kept;
      l.keptSize = e.keptSize;
      l.keptCrc = e.keptCrc;
      continue;
    }
    // A refused step counts as a failure, which keeps the record in the log.
    if (step.folder.empty()) {
      ++failed;
      continue;
    }
    const std::string target = step.folder + step.name;
    if (step.action == Action::Delete) {
      auto listing = listings.find(step.folder);
      // Each folder is listed once and the listing is reused for every Delete step in that folder.
      if (listing == listings.end()) listing = listings.emplace(step.folder, files::FolderFiles(step.folder)).first;
      pending.push_back(listing->second.FindAll(step.name));
      if (next == order.back()) deletePending();
      continue;
    }
    const receipts::Entry& e = plan.receipt->entries[static_cast<size_t>(step.entry)];
    const std::string kept = store + e.kept;
    int64_t size = -1;
    uint32_t crc = 0;
    // A missing kept copy is fine when the target already has the kept checksum, meaning an
    // earlier cut-short run put it back.
    if (!files::FileExists(kept)) {
      // Put back already by an uninstall that was cut short?
      if (!(receipts::Checksum(target, size, crc) && size == e.keptSize && crc == e.keptCrc))
        note("The kept copy of " + e.Target() + " is missing: it could not be put back.");
      continue;
    }
    // A changed kept copy is put back only if the user agrees; otherwise it is dropped.
    if (!receipts::Checksum(kept, size, crc) || size != e.keptSize || crc != e.keptCrc) {
      if (!question("The kept copy of " + e.Target() + " has changed since " + archive +
                    " replaced it.\nPut it back all the same?")) {
        dropped.push_back(e.kept);
        continue;
      }
    }
    const std::optional<files::FileStat> now = files::StatFile(target);
    // A target that is gone is put back anyway, with a note, while a changed target needs the
    // user's consent.
    if (!now) {
      note(e.Target() + " was gone from the game; the file that " + archive + " replaced is back.");
    } else if (now->size != e.size || installlog::FileDateText(target) != e.date) {
      if (!question(e.Target() + " has changed since " + archive +
                    " installed it.\nPut back the file it replaced all the same?")) {
        dropped.push_back(e.kept);
        continue;
      }
    }
    if (!files::ReplaceFile(kept, target)) ++failed;
  }
  // Flushes anything still batched before the results are judged.
  deletePending();
  // Later receipts are saved even when steps failed, so the pass-ons already made are kept.
  for (const auto& [path, receipt] : changedLater) receipts::Save(path, receipt);
  // On failure the log, the receipt and the kept files all stay, so the uninstall can be run
  // again.
  if (failed > 0) return failed;
  log.Remove(plan.record);
  if (!plan.ignoredReceipt.empty()) files::DeleteFile(plan.ignoredReceipt);
  if (!plan.receiptPath.empty()) {
    files::DeleteFile(plan.receiptPath);
    // What this install kept and nobody needs any more.
    for (const UninstallStep& step : plan.steps) {
      // Kept files of PassOn steps now belong to a later receipt and must stay.
      if (step.entry < 0 || step.action == UninstallStep::Action::PassOn) continue;
      const receipts::Entry& e = plan.receipt->entries[static_cast<size_t>(step.entry)];
      if (!e.kept.empty() && files::FileExists(store + e.kept)) files::DeleteFile(store + e.kept);
    }
  }
  // The dropped kept files are deleted only after a successful uninstall.
  for (const std::string& k : dropped)
    if (files::FileExists(store + k)) files::DeleteFile(store + k);
  return 0;
}

std::string UninstallQuestion(const std::string& name) { return "Are you sure you want to Uninstall " + name + " ?"; }

std::string UninstallDetails(const std::vector<std::string>& files) {
  std::string details = "These files will be deleted:";
  // Names that are not bare are never deleted, so they are not listed either.
  for (const std::string& f : files)
    if (text::IsBareFileName(f)) details += "\n" + f;  // the others are left alone
  return details;
}

std::string UninstallDetails(const UninstallPlan& plan) {
  std::string details = UninstallDetails(plan.toDelete);
  if (!plan.toPutBack.empty()) {
    details += "\nThese files will be put back as they were before the install:";
    for (const std::string& f : plan.toPutBack) details += "\n" + f;
  }
  if (!plan.receiptProblem.empty()) details += "\n" + plan.receiptProblem;
  return details;
}

std::string FindTreeNodeRecord(const std::string& logPath, const std::string& nodeText, const std::string& firstChild) {
  std::vector<std::string> lines;
  installlog::LoadInstallLog(logPath, lines);
  for (const std::string& line : lines) {
    // The tree's own reading of a line: the archive heads the primary file.
    std::vector<std::string> names;
    installlog::RecordFileList(line, names, true);
    if (names.empty()) continue;
    // For a record with two or more names, the tree shows the archive as the node and the primary
    // file as its first child; a record with one name matches only when firstChild is empty, and
    // both comparisons are case-sensitive.
    const std::string& head = names.size() >= 2 ? names[1] : names[0];
    const std::string first = names.size() >= 2 ? names[0] : std::string();
    if (head == nodeText && first == firstChild) return line;
  }
  return {};
}

}  // namespace maintenance
