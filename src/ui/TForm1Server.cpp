// What a server admin needs from the map tabs: redirect files of the maps
// and the server's map rotation in the game's main INI.
#include <algorithm>

#include "deps/Dependencies.h"
#include "deps/RedirectFolder.h"
#include "deps/RetailPackages.h"
#include "lists/GridHelpers.h"
#include "lists/TabLines.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/RedirectSettings.h"
#include "settings/ServerRotation.h"
#include "ui/TForm1.h"

namespace {

bool IsMapTab(int index) { return index == kTabAll || index == kTabListView || index >= kFirstTypeTab; }

std::vector<std::string> AllRows(const TForm1& form) {
  std::vector<std::string> names;
  ReadGridColumn(form.StringGrid1, FirstEmptyRow(form.StringGrid1) - 1, 1, names);
  names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
  return names;
}

// The game type a rotation is of: the tab's on a game-type tab, else the
// prefix every map shares ("CTF" of "CTF-Maul.ut2"), else the user's
// answer; empty when the user gave none.
std::string RotationType(TForm1& form, const std::vector<std::string>& maps, const std::string& caption) {
  if (form.PageControl1.ActiveIndex >= kFirstTypeTab) return form.PageControl1.ActiveCaption();
  std::string shared;
  for (const std::string& map : maps) {
    const size_t dash = map.find('-');
    const std::string prefix = dash == std::string::npos ? std::string() : map.substr(0, dash);
    if (prefix.empty() || (!shared.empty() && !text::SameText(prefix, shared))) {
      shared.clear();
      break;
    }
    shared = prefix;
  }
  if (!shared.empty()) return shared;
  return form.Dlg.InputBox(caption, "Game type of the server rotation (DM, CTF, DOM, BR ...):", "");
}

// The main INI the game uses: the per-user copy of a native port, else the
// one in System; when neither is there, the one the user picks.
std::optional<std::string> MainIniOf(TForm1& form) {
  const deps::GameFolders folders = form.DependencyFolders();
  const std::string name = deps::MainIniName(folders.game);
  for (const std::string& folder : {folders.userFolder, folders.gameRoot}) {
    if (folder.empty()) continue;
    const auto found = deps::FindNoCase(folder + "System/" + name);
    if (found && files::FileExists(*found)) return found;
  }
  FileDialogOptions options;
  options.title = "Choose the Game's " + name;
  options.filter = "Game Settings (*.ini)|*.ini";
  options.defaultExt = "ini";
  options.fileMustExist = true;
  return form.Dlg.OpenFile(options);
}

// Where a game type's rotation lives: its section of the game's main INI,
// and that INI. No game type, refusals and a declined choice are told and
// noted.
struct RotationPlace {
  std::string section;
  std::string ini;
};

std::optional<RotationPlace> RotationPlaceOf(TForm1& form, const std::string& type) {
  if (type.empty()) {
    form.LastOutcome.Decline("No game type was given.");
    return std::nullopt;
  }
  const auto section = rotation::SectionOf(form.Settings.Game, type);
  if (!section) {
    form.Dlg.ShowMessage(std::string(GameInfoOf(form.Settings.Game).title) +
                         " has no server rotation for the game type " + type + ".");
    form.LastOutcome.Refuse("No server rotation for the game type " + type + ".");
    return std::nullopt;
  }
  const std::optional<std::string> ini = MainIniOf(form);
  if (!ini) {
    form.LastOutcome.Decline("No game settings file was chosen.");
    return std::nullopt;
  }
  return RotationPlace{*section, *ini};
}

}  // namespace

void TForm1::MakeRedirectFiles1Click() {
  if (!IsMapTab(PageControl1.ActiveIndex)) return;
  if (RedirectState) {
    StatusBar1.Panels[0] = "Redirect files are being made.";
    LastOutcome.Refuse("Redirect files are being made already.");
    return;
  }
  const std::vector<std::string> maps = StringGrid1.Selection().size() >= 2 ? SelectedNames() : AllRows(*this);
  if (maps.empty()) {
    StatusBar1.Panels[0] = "No Maps Listed.";
    LastOutcome.NothingToActOn("No map is listed.");
    return;
  }
  const std::optional<std::string> folder = Dlg.BrowseFolder("Redirect Folder", ReadRedirectFolder(SettingsPath()));
  if (!folder) {
    LastOutcome.Decline("No redirect folder was chosen.");
    return;
  }
  WriteRedirectFolder(SettingsPath(), *folder);

  deps::RedirectJob job;
  for (const std::string& map : maps) job.maps.push_back(MapsFolderPath() + map);
  job.folder = text::IncludeTrailingDelimiter(*folder);
  job.game = DependencyFolders();
  job.retail = deps::RetailPackages(Settings.Game, SettingsPath());
  if (RedirectFilesRun) RedirectFilesRun->Join();  // an ended run: its thread leaves at once
  RedirectFilesRun = std::make_unique<deps::RedirectRun>(*this, std::move(job), &RedirectState);
  StatusBar1.Panels[0] = "Making Redirect Files...";
  RedirectFilesRun->Start();
}

void TForm1::RedirectProgressed(const deps::RedirectProgress& progress) {
  StatusBar1.Panels[0] = "Compressing " + progress.file + " (" + std::to_string(progress.number) + " of " +
                         std::to_string(progress.total) + ")";
  Repaint();
}

void TForm1::RedirectRunEnded(const deps::RedirectSummary& summary, const std::string& folder) {
  StatusBar1.Panels[0] = "Redirect Files: " + deps::RedirectCounts(summary) + ".";
  Repaint();
  Dlg.ShowMessage(deps::RedirectSummaryText(summary, folder));
}

void TForm1::ExportToServerRotation1Click() {
  if (!IsMapTab(PageControl1.ActiveIndex)) return;
  const std::vector<std::string> maps = AllRows(*this);
  if (maps.empty()) {
    StatusBar1.Panels[0] = "No Maps Listed.";
    LastOutcome.NothingToActOn("No map is listed.");
    return;
  }
  const std::string type = RotationType(*this, maps, "Export to Server Rotation");
  const std::optional<RotationPlace> place = RotationPlaceOf(*this, type);
  if (!place) return;
  const std::string& section = place->section;
  const std::string& ini = place->ini;
  std::string error;
  if (!rotation::WriteRotationFile(ini, Settings.Game, section, maps, error)) {
    Dlg.ShowMessage(error);
    LastOutcome.Fail(error);
    return;
  }
  LastOutcome.Did(static_cast<int>(maps.size()));
  StatusBar1.Panels[0] = std::to_string(maps.size()) + " Maps Exported to [" + section + "].";
}

void TForm1::ImportFromServerRotation1Click() {
  const std::string type =
      PageControl1.ActiveIndex >= kFirstTypeTab
          ? PageControl1.ActiveCaption()
          : Dlg.InputBox("Import from Server Rotation", "Game type of the server rotation (DM, CTF, DOM, BR ...):", "");
  const std::optional<RotationPlace> place = RotationPlaceOf(*this, type);
  if (!place) return;
  const std::string& section = place->section;
  const std::string& ini = place->ini;
  std::string text;
  try {
    text = files::ReadWholeFile(ini);
  } catch (const files::FileError& e) {
    const std::string message = "Cannot read " + ini + " (" + e.what() + ").";
    Dlg.ShowMessage(message);
    LastOutcome.Fail(message);
    return;
  }
  // Each map as the Maps folder has it: its size and date when it is there.
  const std::string extension = MapExtension(Settings.Game);
  std::vector<std::string> lines;
  for (std::string map : rotation::ReadRotation(text, Settings.Game, section)) {
    map = map.substr(0, map.find('?'));  // a map's options, as Unreal Tournament 2004 keeps them
    if (map.empty()) continue;
    if (text::ExtractFileExt(map).empty() || !text::SameText(text::ExtractFileExt(map), extension)) map += extension;
    const auto stat = files::StatFile(MapsFolderPath() + map);
    lines.push_back(stat ? TabLine(map, stat->size, stat->mtimeSec) : map + "\t\t");
  }
  ImportedList = lines;
  Settings.ListViewFile.clear();  // for this run: the settings file keeps its list

  // As Open List View File does: the tab is prepared and filled here.
  PageControl1.ActiveIndex = kTabListView;
  SetMapHeaders();
  GridPopupMenu = GridMenu::Maps;
  Panel1Visible = false;
  RefreshListView();
  ApplySort();
  StatusBar1.Panels[0] = "List View Maps.";
  LastOutcome.Did(static_cast<int>(lines.size()));
  Repaint();
}
