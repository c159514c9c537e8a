// Options > Game Folder...: the game folder the user chooses, stored per game.
#include <optional>

#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "settings/GameLookup.h"
#include "ui/TForm1.h"

// Bundles the registry, the search settings and the current settings path into the inputs
// LocateGame takes; it is rebuilt on each call.
GameLookup TForm1::Lookup() const {
  GameLookup lookup;
  lookup.registry = &Registry;
  lookup.registryPrefix = Search.registryPrefix;
  lookup.places = Search.places;
  lookup.settingsPath = SettingsPath();
  lookup.oneRunFolder = Search.oneRunFolder;
  return lookup;
}

void TForm1::GameFolder1Click() {
  const std::string stored = StoredGameFolder(SettingsPath(), Settings.Game);
  // Browsing starts at the stored folder or, with none stored, at the game root found so far.
  std::optional<std::string> chosen = Dlg.BrowseFolder(kGameFolderCaption, stored.empty() ? GameEnv.GameRoot : stored);
  if (chosen) {
    ChooseGameFolder(*chosen);
    return;
  }
  // A cancelled browse with nothing stored is only a decline; with a folder stored, the user is
  // asked whether to forget it.
  if (stored.empty()) {
    LastOutcome.Decline("no folder chosen");
    return;
  }
  if (Dlg.AskYesNo(ForgetGameFolderQuestion(stored), kGameFolderCaption, MessageIcon::None))
    ClearGameFolder();
  else
    LastOutcome.Decline("the chosen folder is kept");
}

bool TForm1::ChooseGameFolder(const std::string& folderIn) {
  // The delimiter is added before the check, so the folder that is checked and the one that is
  // stored are the same text.
  const std::string folder = text::IncludeTrailingDelimiter(folderIn);
  if (!HoldsGameFolders(folder)) {
    Dlg.ShowMessage(RefusedGameFolderMessage(folder));
    LastOutcome.Refuse("not a game folder: " + folder);
    return false;
  }
  // A refused folder returns above and leaves the stored one as it was.
  StoreGameFolder(SettingsPath(), Settings.Game, folder);
  LastOutcome.Did();
  LocateGame(Lookup(), Dlg, Settings.Game, LocateMessage::Dialog, GameEnv);
  PageControl1Change();
  return true;
}

void TForm1::ClearGameFolder() {
  ClearStoredGameFolder(SettingsPath(), Settings.Game);
  LastOutcome.Did();
  // Clearing counts as done even when the game is then not found; that failure is recorded as
  // well.
  if (!LocateGame(Lookup(), Dlg, Settings.Game, LocateMessage::Dialog, GameEnv)) LastOutcome.Fail("game not found");
  PageControl1Change();
}

bool TForm1::OfferGameFolder() {
  // The grid is not set up yet: the first refresh comes with FormShow.
  while (Dlg.AskYesNo(kChooseGameFolderQuestion, kGameFolderCaption, MessageIcon::None)) {
    std::optional<std::string> chosen = Dlg.BrowseFolder(kGameFolderCaption, "");
    if (!chosen) return false;
    const std::string folder = text::IncludeTrailingDelimiter(*chosen);
    if (!HoldsGameFolders(folder)) {
      Dlg.ShowMessage(RefusedGameFolderMessage(folder));
      continue;
    }
    try {
      StoreGameFolder(SettingsPath(), Settings.Game, folder);
    } catch (const std::exception& e) {
      // A failed store is reported and returns false rather than throwing to the caller.
      ReportError(e);
      return false;
    }
    return LocateGame(Lookup(), Dlg, Settings.Game, LocateMessage::Startup, GameEnv);
  }
  return false;
}
