// The Archives view, archive deletion and the archive contents window.
#include "archives/ArchiveContents.h"
#include "archives/ArchiveFolder.h"
#include "archives/ArchiveMapDetails.h"
#include "formats/ZipBuilder.h"
#include "lists/GridHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"
#include "ui/TForm1.h"
#include "ui/TForm7.h"

namespace {

// The main window's ZIP component: it speaks to the user in message boxes,
// except for the informational codes.
zip::ZipBuilder ComponentFor(Dialogs& dialogs) {
  zip::ZipBuilder component;
  // The lambda keeps a reference to dialogs, so the returned component must not outlive that
  // Dialogs. Each caller here keeps both within one method.
  component.OnMessage = [&dialogs](int code, const std::string& text) {
    if (code != zip::kMsgUnattendedWarning) dialogs.ShowMessage(text);
  };
  return component;
}

// Delete Archive on several selected rows: one question, one refresh.
void DeleteSelectedArchives(TForm1& form, const std::vector<std::string>& names) {
  const int count = static_cast<int>(names.size());
  // The outcome is told how many archives are asked about before the question, so a refusal still
  // records what was asked.
  form.LastOutcome.Ask(count);
  if (!form.Dlg.AskYesNo("Are you sure you want to delete the " + std::to_string(count) + " selected files?", "Warning",
                         MessageIcon::Error)) {
    form.StatusBar1.Panels[0] = "Deleting Archives Canceled.";
    form.LastOutcome.Decline(form.StatusBar1.Panels[0]);
    return;
  }
  // Success is judged by whether each file is still on disk afterwards, not by this call's return
  // value, so each survivor gets its own failure entry.
  archives::DeleteArchives(form.ArchiveFolderPath(), names);
  int deleted = 0;
  for (const std::string& name : names) {
    if (files::FileExists(form.ArchiveFolderPath() + name)) {
      form.LastOutcome.Fail(name + " was not Deleted.");
    } else {
      ++deleted;
      form.LastOutcome.Did();
    }
  }
  // The count is written after the refresh, so it replaces any status text the refresh writes.
  form.PageControl1Change();
  form.StatusBar1.Panels[0] = std::to_string(deleted) + " out of " + std::to_string(count) + " Archives Deleted.";
}

}  // namespace

void TForm1::RefreshArchivesView() {
  // The grid's context menu switches to the archive commands before the listing.
  GridPopupMenu = GridMenu::Archives;
  zip::ZipBuilder component = ComponentFor(Dlg);
  const std::vector<std::string> lines =
      archives::ListArchives(ArchiveFolderPath(), Settings.ValidateArchives, component);
  // The main grid is sized to the line count before FillGrid writes the rows.
  ResetMainGrid(static_cast<int>(lines.size()));
  FillGrid(lines, StringGrid1);
  StringGrid1.Touch();
  StatusBar1.Panels[1] = std::to_string(lines.size()) + " Archives Found.";
  StatusBar1.Panels[0] = "Archives View.";
}

void TForm1::DeleteZip1Click() {
  const std::vector<std::string> several = SelectedNames();
  // With two or more rows selected, the whole selection is deleted under one question. Otherwise
  // the single selected name is used.
  if (several.size() > 1) {
    DeleteSelectedArchives(*this, several);
    return;
  }
  const std::string name = SelectedName();
  if (name.empty()) {
    LastOutcome.NothingToActOn("No archive is selected.");
    return;
  }
  LastOutcome.Ask(1);
  if (!Dlg.AskYesNo("Are you sure you want to delete the selected file?", "Warning", MessageIcon::Error)) {
    LastOutcome.Decline("Deleting the archive was cancelled.");
    return;
  }
  const std::string path = ArchiveFolderPath() + name;
  // Deletion is confirmed by the file no longer being at path afterwards.
  archives::DeleteArchives(ArchiveFolderPath(), {name});
  if (files::FileExists(path)) {
    StatusBar1.Panels[0] = "File was not Deleted.";
    LastOutcome.Fail(StatusBar1.Panels[0]);
    return;
  }
  LastOutcome.Did();
  // The view is refreshed only on success. A failed delete leaves the grid as it was.
  PageControl1Change();
  StatusBar1.Panels[0] = "File Deleted.";
}

void TForm1::DeleteallZips1Click() {
  // An empty first data cell in the name column means nothing is listed.
  if (StringGrid1.Cell(1, 1).empty()) {
    LastOutcome.NothingToActOn("No archives are listed.");
    return;
  }
  if (!Dlg.AskYesNo("Are you sure you want to delete all the Archives?", "Warning", MessageIcon::Error)) {
    StatusBar1.Panels[0] = "Deleting Archives Canceled.";
    LastOutcome.Decline(StatusBar1.Panels[0]);
    return;
  }
  // FirstEmptyRow counts past the heading. If rows 1 to 3 hold names, the first empty row is 4 and
  // listed is 3.
  const int listed = FirstEmptyRow(StringGrid1) - 1;
  std::vector<std::string> names;
  ReadGridColumn(StringGrid1, listed, 1, names);
  // Here the deleted count comes from DeleteArchives itself, not from checking each file
  // afterwards.
  const int deleted = archives::DeleteArchives(ArchiveFolderPath(), names);
  LastOutcome.Ask(listed);
  LastOutcome.Did(deleted);
  PageControl1Change();
  StatusBar1.Panels[0] = std::to_string(deleted) + " out of " + std::to_string(listed) + " Archives Deleted.";
}

void TForm1::ViewZip1Click() {
  const std::string name = SelectedName();
  if (name.empty()) {
    StatusBar1.Panels[0] = "Select Archive To View.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    return;
  }
  LastOutcome.Ask(1);
  const std::string path = ArchiveFolderPath() + name;
  zip::ZipBuilder component = ComponentFor(Dlg);
  // Anything the component does not report as Accepted is refused before the contents window is
  // touched.
  if (component.IsZipSFX(path) != zip::ArchiveTestResult::Accepted) {
    Dlg.ShowMessage(name + " is an Unsupported Archive Format.");
    LastOutcome.Fail(name + " is an Unsupported Archive Format.");
    return;
  }
  component.SetZipFileName(path);

  TForm7& window = *Form7;
  StringGrid& grid = window.StringGrid1;
  // The width argument grows with the window past its minimum width. A window 200 pixels wider
  // gives 50.
  ResetGrid(grid, component.Count(), (window.Width - TForm7::kMinWidth) / 4, 1, 200, VisibleRows(grid) - 1);
  window.Label2 = name;
  archives::FillContentsGrid(grid, component);
  grid.Touch();
  const DesignatedFolders folders(SettingsPath());
  // Map details are gathered only for entries whose extension's designated folder is "Maps",
  // compared without regard to case.
  window.MapDetails = archives::ArchiveMapDetails(component, [&](const std::string& file) {
    return text::SameText(folders.Of(text::ExtractFileExt(file)), "Maps");
  });
  // The window still opens, empty, as for an archive with no entry; the
  // component's message has said why nothing could be read.
  if (component.Listed())
    LastOutcome.Did();
  else
    LastOutcome.Fail(name + " could not be read.");
  // The window opens whether or not the archive could be listed.
  Dlg.ShowModal(window);
}
