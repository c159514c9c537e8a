// The Cache view and its menu.

#include "cache/CacheOperations.h"
#include "cache/CacheView.h"
#include "lists/GridHelpers.h"
#include "lists/TabLines.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/RunLock.h"
#include "platform/Text.h"
#include "ui/TForm1.h"
#include "ui/TForm4.h"

namespace {

// `keys` < 0: the operation's own keys, not counted.
std::string IndexNotWrittenText(int keys, const std::string& error) {
  // Example: keys 1 gives "...it still names 1 file that is gone.". Keys -1 names the handled
  // files without a count.
  std::string text = "Cache.ini could not be updated (" + error + "): it still names ";
  if (keys < 0)
    text += "the files that were handled.";
  else
    text += std::to_string(keys) + (keys == 1 ? " file that is gone." : " files that are gone.");
  return text;
}

// "done out of tried": in the outcome, and in the status bar.
void ShowCount(TForm1& form, int done, size_t tried, const char* closingWord) {
  // The outcome gets the number tried before the number done, the same Ask-then-Did order the
  // commands use elsewhere.
  form.LastOutcome.Ask(static_cast<int>(tried));
  form.LastOutcome.Did(done);
  form.StatusBar1.Panels[0] = std::to_string(done) + " out of " + std::to_string(tried) + closingWord;
}

// The Cache folder followed by column 1 of data rows 1 .. count.
std::vector<std::string> WorkList(const StringGrid& grid, int count, const std::string& cacheFolder) {
  std::vector<std::string> names;
  ReadGridColumn(grid, count, 1, names);
  // Grid cells hold bare names. The Cache folder is put in front so the operations get full paths.
  for (auto& name : names) name = cacheFolder + name;
  return names;
}

std::vector<std::string> AllListed(const StringGrid& grid, const std::string& cacheFolder) {
  // FirstEmptyRow minus one is the number of filled data rows, so every listed file is taken.
  return WorkList(grid, FirstEmptyRow(grid) - 1, cacheFolder);
}

// What a cache operation did and met: the count after its status text, an
// index that could not be written (in the status bar, the outcome and the
// error box), then the files whose designated folder leads outside the game
// folder (said once).
void ReportRun(TForm1& form, const cache::CacheRun& run, size_t asked, const char* words) {
  ShowCount(form, run.handled, asked, words);
  // An index that could not be written is appended to the count already in the status bar, not
  // written over it.
  if (!run.indexError.empty()) {
    const std::string message = IndexNotWrittenText(-1, run.indexError);
    form.StatusBar1.Panels[0] += " " + message;
    form.LastOutcome.Fail(message);
    form.Dlg.ShowError(message);
  }
  if (!run.refusals.empty()) {
    // The outcome keeps only the first refusal, while the error box lists them all, one per line.
    form.LastOutcome.Fail(run.refusals.front());
    form.Dlg.ShowError(text::Join(run.refusals, "\n"));
  }
}

// The Cache folder followed by the name of each row the command acts on.
std::vector<std::string> SelectedWork(const TForm1& form) {
  std::vector<std::string> work = form.SelectedNames();
  // The prefix is the same GameEnv.CacheFolder that callers give WorkList, so selected and listed
  // work look alike.
  for (auto& name : work) name = form.GameEnv.CacheFolder + name;
  return work;
}

bool ConfirmDelete(Dialogs& dialogs, const std::string& question) {
  return dialogs.AskYesNo(question, "Warning", MessageIcon::Error);
}

// A command that does not go on: why, in the status bar and the outcome.
void NothingToActOn(TForm1& form, const char* text) {
  // One text goes to both places, so the status bar and the outcome agree.
  form.StatusBar1.Panels[0] = text;
  form.LastOutcome.NothingToActOn(text);
}

void Declined(TForm1& form, const char* text) {
  form.StatusBar1.Panels[0] = text;
  form.LastOutcome.Decline(text);
}

void ConvertAndCount(TForm1& form, const std::vector<std::string>& work) {
  // If the run lock cannot be taken, nothing is converted. The lock, a local, lives until this
  // function returns, across the refresh and the report.
  const auto lock = form.HoldRunLock("converting cache files");
  if (!lock) return;
  // The per-user folders are made before any file is converted.
  MakePerUserFolders(form.GameEnv, form.SettingsPath());
  const cache::CacheRun run =
      cache::ConvertCacheFiles(work, {form.GameEnv.CacheFolder, form.GameEnv.GameRoot, form.SettingsPath()},
                               form.Settings.CacheRemove, form.Settings.CacheOverwrite);
  // The view is refreshed before reporting, so the count is the status text left showing.
  form.PageControl1Change();
  ReportRun(form, run, work.size(), " Converted.");
  // Any build messages come in a separate message box after the count, one per line.
  if (!run.builds.empty()) form.Dlg.ShowMessage(text::Join(run.builds, "\n"));
}

}  // namespace

void TForm1::RefreshCacheView() {
  // Headings and ResetMainGrid(0) come before the early returns below, so the columns are labelled
  // even when Cache.ini is missing or unreadable.
  StringGrid1.SetCell(1, 0, " Current File Name");
  StringGrid1.SetCell(2, 0, " Real File Name");
  StringGrid1.SetCell(3, 0, " Designated Folder");
  ResetMainGrid(0);

  cache::CacheViewContents view = cache::ReadCacheView(GameEnv.CacheFolder, SettingsPath());
  using State = cache::CacheViewContents::State;
  // With no index, or an unreadable one, GridPopupMenu is left unchanged. Only the no-entries case
  // and a filled view switch it to the Cache commands.
  if (view.state == State::NoIndex) {
    StatusBar1.Panels[0] = "Cache.ini not Found.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    StatusBar1.Panels[1] = "0 Files Found.";
    return;
  }
  if (view.state == State::Unreadable) {
    StatusBar1.Panels[0] = "Cache.ini could not be read: " + view.readError;
    LastOutcome.Fail(StatusBar1.Panels[0]);
    StatusBar1.Panels[1] = "0 Files Found.";
    return;
  }
  // An index with no entries records no outcome; it is not treated as a failure.
  if (view.state == State::NoEntries) {
    StatusBar1.Panels[1] = "0 Files Found.";
    GridPopupMenu = GridMenu::Cache;
    return;
  }
  // Sized for every key read, as the entries without a file are only found
  // while filling.
  ResetMainGrid(view.keyCount);
  // row counts the rows actually written, which can be fewer than keyCount. It gives the Files
  // Found figure.
  int row = 0;
  for (auto& entry : view.rows) {
    ++row;
    StringGrid1.SetCell(0, row, std::to_string(row));
    // Each entry's strings are moved out, since view is not used again after this loop.
    StringGrid1.SetCell(1, row, std::move(entry.cacheName));
    StringGrid1.SetCell(2, row, std::move(entry.realName));
    StringGrid1.SetCell(3, row, std::move(entry.folder));
  }
  StatusBar1.Panels[1] = std::to_string(row) + " Files Found.";
  StatusBar1.Panels[0] = "Cache View";
  // A write error replaces "Cache View" with how many stale keys the index still names, and is
  // also recorded as a failure.
  if (!view.writeError.empty()) {
    StatusBar1.Panels[0] = IndexNotWrittenText(view.staleKeys, view.writeError);
    LastOutcome.Fail(StatusBar1.Panels[0]);
  }
  GridPopupMenu = GridMenu::Cache;
}

void TForm1::ConvertFile1Click() {
  // The command goes on when there is a selected name or when two or more rows are selected.
  if (SelectedName().empty() && SelectedNames().size() < 2) return NothingToActOn(*this, "Select File to Convert.");
  std::vector<std::string> work = SelectedWork(*this);
  // Only a multi-row selection is confirmed; a single file is converted without asking.
  if (work.size() > 1 &&
      !ConfirmSeveral("Are you sure you want to convert the " + std::to_string(work.size()) + " selected files ?"))
    return Declined(*this, "Convert Canceled.");
  ConvertAndCount(*this, work);
}

void TForm1::ConvertallFiles1Click() {
  // An empty first data cell in the name column means nothing is listed.
  if (StringGrid1.Cell(1, 1).empty()) return NothingToActOn(*this, "No Files to Convert.");
  ConvertAndCount(*this, AllListed(StringGrid1, GameEnv.CacheFolder));
}

void TForm1::DeleteFile1Click() {
  if (SelectedName().empty() && SelectedNames().size() < 2) return NothingToActOn(*this, "Select File to Delete.");
  std::vector<std::string> work = SelectedWork(*this);
  const std::string question = work.size() > 1
                                   ? "Are you sure you want to delete these " + std::to_string(work.size()) + " files ?"
                                   : std::string("Are you sure you want to delete this file ?");
  if (!ConfirmDelete(Dlg, question)) return Declined(*this, "Delete Canceled.");
  const auto lock = HoldRunLock("deleting cache files");
  if (!lock) return;
  // With one file, no per-file failure is added. The count in ReportRun, such as "0 out of 1",
  // shows the result.
  const cache::CacheRun run = cache::DeleteCacheFiles(work, GameEnv.CacheFolder);
  // Each file still there is named in the outcome.
  if (work.size() > 1)
    for (const std::string& path : work)
      if (files::FileExists(path)) LastOutcome.Fail(text::ExtractFileName(path) + " was not Deleted.");
  PageControl1Change();
  ReportRun(*this, run, work.size(), " Deleted.");
}

void TForm1::DeleteallFiles1Click() {
  if (StringGrid1.Cell(1, 1).empty()) return NothingToActOn(*this, "No Files to Delete.");
  // The list is read from the grid as shown, before the question is asked.
  std::vector<std::string> work = AllListed(StringGrid1, GameEnv.CacheFolder);
  if (!ConfirmDelete(Dlg, "Are you sure you want to delete all the files ?"))
    return Declined(*this, "Delete Canceled.");
  const auto lock = HoldRunLock("deleting cache files");
  if (!lock) return;
  const cache::CacheRun run = cache::DeleteCacheFiles(work, GameEnv.CacheFolder);
  PageControl1Change();
  ReportRun(*this, run, work.size(), " Deleted.");
}

void TForm1::RemoveFilesAlreadyConverted1Click() {
  // A first empty row of 1 or less means no data row is filled.
  if (FirstEmptyRow(StringGrid1) <= 1) return NothingToActOn(*this, "No Files Listed.");
  std::vector<std::string> work = AllListed(StringGrid1, GameEnv.CacheFolder);
  const auto lock = HoldRunLock("cleaning the cache");
  if (!lock) return;
  // This call gets the same Cache, game-root and settings paths as conversion.
  const cache::CacheRun run =
      cache::RemoveConvertedCacheFiles(work, {GameEnv.CacheFolder, GameEnv.GameRoot, SettingsPath()});
  PageControl1Change();
  ReportRun(*this, run, work.size(), " Removed.");
}

void TForm1::RemovePartialDownloads1Click() {
  // The lock is taken before the folder is listed, so the listing and the removal both happen
  // under it.
  const auto lock = HoldRunLock("cleaning the cache");
  if (!lock) return;
  std::vector<std::string> names;
  // An empty folder text would list the root folder.
  if (!GameEnv.CacheFolder.empty()) ListFolder(names, GameEnv.CacheFolder, false);
  // An empty result is reported as a missing Cache.ini. Otherwise the count is out of every name
  // in the folder, not only those removed.
  std::optional<int> removed = cache::RemovePartialDownloads(names, GameEnv.CacheFolder);
  // The view is refreshed in both cases, before the status text is set.
  PageControl1Change();
  if (removed) {
    ShowCount(*this, *removed, names.size(), " Removed.");
  } else {
    StatusBar1.Panels[0] = "Cache.ini not Found.";
    LastOutcome.Fail(StatusBar1.Panels[0]);
  }
}

void TForm1::ReloadFiles2Click() {
  // The text is set after the refresh, so it replaces any status the refresh wrote.
  PageControl1Change();
  StatusBar1.Panels[0] = "Cache Files Reloaded.";
}

void TForm1::EditInfo1Click() {
  // This uses the grid's current row, not the multi-row selection.
  const int row = StringGrid1.Row;
  if (StringGrid1.Cell(1, row).empty()) {
    LastOutcome.NothingToActOn("No file is selected.");
    return;
  }
  // The three dialog fields get the row's current name, real name and designated folder, in the
  // column order RefreshCacheView writes.
  Form4->Edit1 = StringGrid1.Cell(1, row);
  Form4->Edit2 = StringGrid1.Cell(2, row);
  Form4->Edit3 = StringGrid1.Cell(3, row);
  StatusBar1.Panels[0] = "Editing " + Form4->Edit1;
  // The main window stays in view behind the dialog: show the text now.
  Repaint();
  Dlg.ShowModal(*Form4);
}
