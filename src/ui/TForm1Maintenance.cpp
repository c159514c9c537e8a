// Renaming, finding, deleting and uninstalling maps.
#include <stdexcept>
#include <string>
#include <vector>

#include "lists/GridHelpers.h"
#include "log/InstallLog.h"
#include "log/Receipts.h"
#include "maintenance/LogRewrite.h"
#include "maintenance/MapDeletion.h"
#include "maintenance/MapRenaming.h"
#include "maintenance/MapSearch.h"
#include "maintenance/RenameFiles.h"
#include "maintenance/RenameJournal.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/RunLock.h"
#include "platform/Text.h"
#include "ui/TForm1.h"
#include "ui/TForm5.h"

namespace {

// Finds the listed rows whose name contains the text the user types and
// shows them in the Search Results window.
void SearchGrid(TForm1& form, const std::string& caption, const std::string& prompt, const std::string& word) {
  const std::string q = form.Dlg.InputBox(caption, prompt, "");
  if (q.empty()) {
    form.StatusBar1.Panels[0] = "Nothing Entered.";
    form.LastOutcome.Decline(form.StatusBar1.Panels[0]);
    return;
  }
  form.LastOutcome.Ask(1);
  const std::vector<std::string> hits = maintenance::FindRowsContaining(form.StringGrid1, q);
  form.Form5->ShowResults(hits, q);
  form.StatusBar1.Panels[0] = "Found " + std::to_string(hits.size()) + word + q + ".";
  form.Repaint();
  form.LastOutcome.Did();
  form.Dlg.ShowModal(*form.Form5);
}

// Delete Map on several selected rows: one question that says how many
// (and how many of them an uninstall still needs), then each map as a
// single Delete Map would delete it, and one refresh.
void DeleteSelectedMaps(TForm1& form, const std::vector<std::string>& names) {
  const int count = static_cast<int>(names.size());
  form.LastOutcome.Ask(count);
  // One read of the log for every map; each removal writes it.
  installlog::LogFile log(form.InstallLogPath());
  log.Load();
  std::vector<std::string> records;
  int required = 0;
  for (const std::string& n : names) {
    records.push_back(text::IsBareFileName(n) ? maintenance::FindMapRecordIn(log.Lines(), n) : std::string());
    if (!records.back().empty()) ++required;
  }
  std::string question = "Are you sure you want to Delete " + std::to_string(count) + " Maps ?";
  if (required > 0)
    question += "\n" + std::to_string(required) + (required == 1 ? " of them is" : " of them are") +
                " required to uninstall the archive it came with.\nBy Deleteing them you will not be able to "
                "uninstall the other files installed with those archives later.";
  if (!form.Dlg.AskYesNo(question, "Warning", MessageIcon::Error)) {
    form.StatusBar1.Panels[0] = "Maps not Deleted.";
    form.LastOutcome.Decline(form.StatusBar1.Panels[0]);
    return;
  }
  const auto lock = form.HoldRunLock("deleting maps");
  if (!lock) return;
  // The log as it is now: another Corvane may have changed it while the
  // question was open.
  log.Load();
  files::RemoveLeftoverTempFiles(form.ProgramFolder);
  for (size_t i = 0; i < names.size(); ++i)
    records[i] = text::IsBareFileName(names[i]) ? maintenance::FindMapRecordIn(log.Lines(), names[i]) : std::string();
  int deleted = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (!text::IsBareFileName(n)) {
      form.LastOutcome.Refuse(n + " not Deleted: it is not a file of the Maps folder.");
    } else if (maintenance::CountOtherRecordsNamingIn(log.Lines(), n, records[i]) > 0) {
      form.LastOutcome.Refuse(n + " not Deleted: another install log record names it.");
    } else if (!maintenance::DeleteIfPresent(form.MapsFolderPath() + n)) {
      form.LastOutcome.Fail(n + " not Deleted: the file could not be deleted.");
    } else {
      ++deleted;
      form.LastOutcome.Did();
      if (!records[i].empty()) log.Remove(records[i]);
    }
  }
  form.PageControl1Change();
  form.StatusBar1.Panels[0] = std::to_string(deleted) + " out of " + std::to_string(count) + " Maps Deleted.";
}

}  // namespace

// --- renaming

void TForm1::RenameMaps1Click() {
  if (StringGrid1.Cell(1, 1).empty()) {
    StatusBar1.Panels[0] = "No Maps to Rename.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    return;
  }
  std::vector<std::string> names;
  ReadGridColumn(StringGrid1, FirstEmptyRow(StringGrid1) - 1, 1, names);
  StartRenameRun(std::move(names));
}

void TForm1::RenameMap1Click() {
  const std::string n = SelectedName();
  if (n.empty()) {
    StatusBar1.Panels[0] = "Select Map To Rename.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    return;
  }
  StartRenameRun({n});
}

void TForm1::FinishInterruptedRenames() {
  // Settling rewrites the log: never under another Corvane's feet. When
  // one is busy, a later command settles instead. (Only when there is
  // something to settle: a command that writes nothing makes no lock file.)
  if (!maintenance::HasInterruptedRenames(ProgramFolder)) return;
  runlock::RunLock lock(ProgramFolder, "renaming maps");
  if (!lock.TryAcquire()) return;
  for (const std::string& problem : maintenance::FinishInterruptedRenames(ProgramFolder))
    ReportError(std::runtime_error(problem));
}

void TForm1::StartRenameRun(std::vector<std::string> names) {
  if (RenamerState != 0) {
    LastOutcome.Refuse("A renaming run is going.");
    return;
  }
  FinishInterruptedRenames();
  auto run = std::make_unique<maintenance::RenameFiles>(*this, std::move(names), &RenamerState);
  if (!run->Start()) return;  // a run started meanwhile (a box of the step above)
  StopWaiting = false;
  // The run before this one has handed over its last step (its flag is
  // clear): it only has to leave its thread.
  RenameRun = std::move(run);
}

maintenance::RenameRunSetup TForm1::RenameSetup() const {
  return {MapsFolderPath(), SettingsPath(), InstallLogPath(), ProgramFolder};
}

void TForm1::ShowRenameProgress(int number, int total) {
  StatusBar1.Panels[0] = "Renaming Map " + std::to_string(number) + " of " + std::to_string(total);
  Repaint();
}

void TForm1::RenameRunEnded(const Outcome& outcome) {
  LastOutcome.Merge(outcome);
  std::string error;
  for (const Outcome::Problem& p : outcome.Problems)
    if (error.empty() && p.kind == Outcome::Kind::Failed) error = p.reason;
  try {
    PageControl1Change();
  } catch (const std::exception& e) {
    if (error.empty()) error = e.what();
  }
  StatusBar1.Panels[0] = "Map Renaming Finished.";
  const int notRenamed = outcome.Asked - outcome.Done;
  if (notRenamed > 0)
    StatusBar1.Panels[0] +=
        " " + std::to_string(notRenamed) + (notRenamed == 1 ? " Map was" : " Maps were") + " not Renamed.";
  Repaint();
  if (!error.empty()) ReportError(std::runtime_error(error));
}

void TForm1::ManuallyRenameMap1Click() {
  const std::string n = SelectedName();
  if (n.empty()) {
    StatusBar1.Panels[0] = "Select Map To Rename.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    return;
  }
  LastOutcome.Ask(1);
  std::string m = Dlg.InputBox("Rename Map", "Current Name : " + n, n);
  // A name typed without an extension keeps the map's: without one the map
  // would vanish from every view.
  if (!m.empty() && text::ExtractFileExt(m).empty()) m += text::ExtractFileExt(n);
  if (m.empty() || m == n) {
    StatusBar1.Panels[0] = "Map was not Renamed.";
    LastOutcome.Decline("No new name was entered.");
    return;
  }
  if (!text::IsBareFileName(m)) {
    StatusBar1.Panels[0] = "Map was not Renamed: \"" + m + "\" is not a plain file name.";
    LastOutcome.Refuse(StatusBar1.Panels[0]);
    return;
  }
  const auto lock = HoldRunLock("renaming maps");
  if (!lock) return;
  FinishInterruptedRenames();
  maintenance::RenameJournal journal(ProgramFolder, MapsFolderPath(), InstallLogPath(),
                                     maintenance::Occurrences::EveryInLine);
  if (!journal.Add(n, {m})) {
    StatusBar1.Panels[0] = "Map was not Renamed.";
    LastOutcome.Fail("The file could not be renamed.");
    return;
  }
  journal.Begin();
  if (!maintenance::RenameThroughTemp(MapsFolderPath(), n, m)) {
    journal.Settle({});
    StatusBar1.Panels[0] = "Map was not Renamed.";
    LastOutcome.Fail("The file could not be renamed.");
    return;
  }
  // A log that cannot follow the new name gets the map back under the old.
  const std::string error = journal.Settle({{n, m}});
  if (!error.empty()) {
    StatusBar1.Panels[0] = "Map was not Renamed.";
    throw files::FileError(error);
  }
  LastOutcome.Did();
  StatusBar1.Panels[0] = "Map was Renamed.";
  StringGrid1.SetCell(1, StringGrid1.Row, m);
}

// --- finding

void TForm1::FindMap1Click() { SearchGrid(*this, "Find Map", "Map Name : eg SkyLine", " Map Names Containg "); }

void TForm1::FindZip1Click() {
  SearchGrid(*this, "Find Archive", "Archive Name : eg SkyLine", " Archive Names Containg ");
}

// --- deleting and uninstalling

void TForm1::SettleReceipts(const installlog::LogFile& log) {
  // What a killed install run left in the game goes first; then the
  // receipts that no record needs any more.
  const std::vector<std::string>& lines = log.Lines();
  receipts::RecoverKilledInstalls(InstallLogPath(), GameEnv.GameRoot, ProgramFolder + "Zips/", lines);
  receipts::RemoveVoidReceipts(InstallLogPath(), lines);
}

int TForm1::UninstallLogRecord(installlog::LogFile& log, const std::string& record, std::vector<std::string>& refusals,
                               std::vector<std::string>& notes) {
  SettleReceipts(log);
  const maintenance::UninstallPlan plan =
      maintenance::PlanUninstall(GameEnv.GameRoot, SettingsPath(), InstallLogPath(), log.Lines(), record);
  return maintenance::CarryOutUninstall(
      InstallLogPath(), log, plan,
      [&](const std::string& question) { return Dlg.AskYesNo(question, "Warning", MessageIcon::Warning); }, &refusals,
      &notes);
}

void TForm1::DeleteMap1Click() {
  const std::vector<std::string> several = SelectedNames();
  if (several.size() > 1) {
    DeleteSelectedMaps(*this, several);
    return;
  }
  const std::string n = SelectedName();
  if (n.empty()) {
    StatusBar1.Panels[0] = "Select Map to Delete.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    return;
  }
  LastOutcome.Ask(1);
  if (!text::IsBareFileName(n)) {
    StatusBar1.Panels[0] = n + " not Deleted: it is not a file of the Maps folder.";
    LastOutcome.Refuse(StatusBar1.Panels[0]);
    return;
  }
  if (!Dlg.AskYesNo("Are you sure you want to Delete " + n + " ?", "Warning", MessageIcon::Error)) {
    StatusBar1.Panels[0] = n + " not Deleted.";
    LastOutcome.Decline(StatusBar1.Panels[0]);
    return;
  }
  // One read of the log serves the questions and the removal.
  installlog::LogFile log(InstallLogPath());
  log.Load();
  const std::string record = maintenance::FindMapRecordIn(log.Lines(), n);
  if (maintenance::CountOtherRecordsNamingIn(log.Lines(), n, record) > 0) {
    StatusBar1.Panels[0] = n + " not Deleted: another install log record names it.";
    LastOutcome.Refuse(StatusBar1.Panels[0]);
    return;
  }
  if (!record.empty()) {
    const std::string a = installlog::RecordArchiveName(record);
    const std::string question = n + " is required to uninstall " + a + ".\nBy Deleteing " + n +
                                 " you will not be able to uninstall the other files installed with " + a +
                                 " later.\nDo you still wish to delete " + n + " ?";
    if (!Dlg.AskYesNo(question, "Warning", MessageIcon::Error)) {
      StatusBar1.Panels[0] = n + " not Deleted.";
      LastOutcome.Decline(StatusBar1.Panels[0]);
      return;
    }
  }
  // Taken after the questions, so that an open question never holds
  // another Corvane up; what was asked about must still hold.
  const auto lock = HoldRunLock("deleting maps");
  if (!lock) return;
  log.Load();
  if (maintenance::FindMapRecordIn(log.Lines(), n) != record ||
      maintenance::CountOtherRecordsNamingIn(log.Lines(), n, record) > 0) {
    StatusBar1.Panels[0] = n + " not Deleted: the install log changed meanwhile.";
    LastOutcome.Refuse(StatusBar1.Panels[0]);
    return;
  }
  files::RemoveLeftoverTempFiles(ProgramFolder);
  if (!maintenance::DeleteIfPresent(MapsFolderPath() + n)) {
    StatusBar1.Panels[0] = n + " not Deleted: the file could not be deleted.";
    LastOutcome.Fail(StatusBar1.Panels[0]);
    return;
  }
  LastOutcome.Did();
  PageControl1Change();
  if (!record.empty()) log.Remove(record);
  StatusBar1.Panels[0] = n + " Deleted.";
}

void TForm1::UninstallMap1Click() {
  const std::string n = SelectedName();
  if (n.empty()) {
    StatusBar1.Panels[0] = "Select Map to Uninstall.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    return;
  }
  LastOutcome.Ask(1);
  if (!text::IsBareFileName(n)) {
    StatusBar1.Panels[0] = n + " was not Uninstalled: it is not a file of the Maps folder.";
    LastOutcome.Refuse(StatusBar1.Panels[0]);
    return;
  }
  // One read of the log serves the question, the checks and the removal.
  installlog::LogFile log(InstallLogPath());
  log.Load();
  const std::string record = maintenance::FindMapRecordIn(log.Lines(), n);
  // The question names what goes: the record's files that no other record
  // shares, or the map alone.
  const std::vector<std::string> going =
      record.empty() ? std::vector<std::string>{n} : maintenance::FilesToUninstallIn(log.Lines(), record);
  // With the install's receipt the details also name what is put back.
  const std::string details = record.empty()
                                  ? maintenance::UninstallDetails(going)
                                  : maintenance::UninstallDetails(maintenance::PlanUninstall(
                                        GameEnv.GameRoot, SettingsPath(), InstallLogPath(), log.Lines(), record));
  if (!Dlg.AskYesNo(maintenance::UninstallQuestion(n), "Warning", MessageIcon::Error, details)) {
    StatusBar1.Panels[0] = n + " was not Uninstalled.";
    LastOutcome.Decline(StatusBar1.Panels[0]);
    return;
  }
  // Taken after the question, so that an open question never holds
  // another Corvane up; what was asked about must still hold.
  const auto lock = HoldRunLock("uninstalling maps");
  if (!lock) return;
  log.Load();
  if (maintenance::FindMapRecordIn(log.Lines(), n) != record ||
      (!record.empty() && maintenance::FilesToUninstallIn(log.Lines(), record) != going)) {
    StatusBar1.Panels[0] = n + " was not Uninstalled: the install log changed meanwhile.";
    LastOutcome.Refuse(StatusBar1.Panels[0]);
    return;
  }
  files::RemoveLeftoverTempFiles(ProgramFolder);
  int failed = 0;
  std::vector<std::string> refusals;
  std::vector<std::string> notes;
  if (!record.empty()) {
    failed = UninstallLogRecord(log, record, refusals, notes);
  } else if (maintenance::CountOtherRecordsNamingIn(log.Lines(), n, {}) > 0) {
    StatusBar1.Panels[0] = n + " was not Uninstalled: another install log record names it.";
    LastOutcome.Refuse(StatusBar1.Panels[0]);
    return;
  } else if (!maintenance::DeleteIfPresent(MapsFolderPath() + n)) {
    failed = 1;
  } else {
    SettleReceipts(log);
  }
  PageControl1Change();
  if (!notes.empty()) Dlg.ShowMessage(text::Join(notes, "\n"));
  if (failed > 0) {
    StatusBar1.Panels[0] = n + " was not Uninstalled: " + std::to_string(failed) + (failed == 1 ? " file" : " files") +
                           " could not be deleted.";
    LastOutcome.Fail(StatusBar1.Panels[0]);
    if (!refusals.empty()) Dlg.ShowError(text::Join(refusals, "\n"));
  } else {
    StatusBar1.Panels[0] = n + " Uninstalled.";
    LastOutcome.Did();
  }
}
