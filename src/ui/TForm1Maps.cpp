// The map views, map list files and folder menu items.
#include "lists/GridHelpers.h"
#include "lists/MapLists.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/TForm1.h"

namespace {

// What the open and the save dialog of a map list share.
FileDialogOptions MapListDialog(const char* title) {
  FileDialogOptions options;
  options.title = title;
  options.filter = "Maps List (*.mps)|*.mps";
  options.defaultExt = "mps";
  options.pathMustExist = true;
  return options;
}

std::string Counted(size_t n, const char* words) { return std::to_string(n) + words; }

// Sizes the grid for the lines, fills it and counts them in panel 1.
void ShowMapLines(TForm1& form, const std::vector<std::string>& lines) {
  form.ResetMainGrid(static_cast<int>(lines.size()));
  FillGrid(lines, form.StringGrid1);
  form.StatusBar1.Panels[1] = Counted(lines.size(), " Maps Found.");
}

}  // namespace

// The All tab and the game-type tabs: the maps of the Maps folder, on a
// type tab only those whose name starts with its caption.
void TForm1::RefreshMapView() {
  const bool typeTab = PageControl1.ActiveIndex >= kFirstTypeTab;
  const std::string caption = PageControl1.ActiveCaption();
  ShowMapLines(*this,
               MapFolderLines(GameEnv.MapsFolder, SettingsPath(), MapExtension(Settings.Game), typeTab ? caption : ""));
  StatusBar1.Panels[0] = caption + " Maps.";
}

// The List View tab: the maps of the list file in use, as stored.
void TForm1::RefreshListView() {
  ResetMainGrid(0);
  if (files::FileExists(Settings.ListViewFile)) {
    ShowMapLines(*this, ReadMapList(Settings.ListViewFile, SettingsPath(), MapExtension(Settings.Game)));
  } else if (Settings.ListViewFile.empty() && !ImportedList.empty()) {
    ShowMapLines(*this, ImportedList);
  } else {
    StatusBar1.Panels[1] = "0 Maps Found.";
  }
  StatusBar1.Panels[0] = "List View Maps.";
}

void TForm1::ReloadMaps1Click() {
  PageControl1Change();
  StatusBar1.Panels[1] = Counted(static_cast<size_t>(FirstEmptyRow(StringGrid1) - 1), " Maps Found.");
  StatusBar1.Panels[0] = "Maps Reloaded.";
}

// Forgets the list file for this run only; the settings file keeps it, so
// the list comes back at the next start.
void TForm1::ClearListView1Click() {
  if (PageControl1.ActiveIndex == kTabListView) ResetMainGrid(0);
  Settings.ListViewFile.clear();
  ImportedList.clear();
}

// The Maps and Cache folders chosen here hold for this run only.
void TForm1::MapsFolder1Click() {
  std::optional<std::string> chosen = Dlg.BrowseFolder("Maps Folder", GameEnv.MapsFolder);
  if (!chosen) return;
  GameEnv.MapsFolder = text::IncludeTrailingDelimiter(*chosen);
  ReloadMaps1Click();
}

void TForm1::CacheFolder1Click() {
  std::optional<std::string> chosen = Dlg.BrowseFolder("Cache Folder", GameEnv.CacheFolder);
  if (!chosen) return;
  GameEnv.CacheFolder = text::IncludeTrailingDelimiter(*chosen);
  PageControl1Change();
}

void TForm1::ZipedMapsFoder1Click() {
  std::optional<std::string> chosen = Dlg.BrowseFolder("Archives Folder", Settings.ZipFolder);
  if (!chosen) return;
  Settings.ZipFolder = text::IncludeTrailingDelimiter(*chosen);
  if (PageControl1.ActiveIndex == kTabArchives) PageControl1Change();
  WriteProgramKey(SettingsPath(), "ZipFolder", Settings.ZipFolder);
}

void TForm1::OpenList1Click() {
  FileDialogOptions options = MapListDialog("Load Maps List.");
  options.fileMustExist = true;
  options.hideReadOnly = true;
  std::optional<std::string> chosen = Dlg.OpenFile(options);
  if (!chosen) {
    LastOutcome.Decline("No list file was chosen.");
    return;
  }
  Settings.ListViewFile = *chosen;
  ImportedList.clear();

  // Selecting the tab from code does not run the dispatcher: prepare the
  // grid as it does, then fill it here.
  PageControl1.ActiveIndex = kTabListView;
  SetMapHeaders();
  GridPopupMenu = GridMenu::Maps;
  Panel1Visible = false;
  if (files::FileExists(Settings.ListViewFile)) {
    ShowMapLines(*this, ReadMapList(Settings.ListViewFile, SettingsPath(), MapExtension(Settings.Game)));
    ApplySort();
    WriteProgramKey(SettingsPath(), "ListViewFile", Settings.ListViewFile);
  } else {
    ResetMainGrid(0);
    StatusBar1.Panels[1] = "File not Found.";
    LastOutcome.Fail(*chosen + ": File not Found.");
  }
  StatusBar1.Panels[0] = "List View Maps.";
  Repaint();
}

// Writes the grid's rows as they stand, whatever the view.
void TForm1::SaveList1Click() {
  FileDialogOptions options = MapListDialog("Save Current Maps List.");
  options.overwritePrompt = true;
  std::optional<std::string> chosen = Dlg.SaveFile(options);
  if (!chosen) {
    LastOutcome.Decline("No list file was chosen.");
    return;
  }
  const int written = SaveMapList(*chosen, StringGrid1, FirstEmptyRow(StringGrid1));
  StatusBar1.Panels[1] = Counted(static_cast<size_t>(written), " Maps Saved to File.");
}
