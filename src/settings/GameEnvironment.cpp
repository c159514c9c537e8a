#include "settings/GameEnvironment.h"

#include "BuildInfo.h"
#include "platform/Dialogs.h"
#include "settings/GameLookup.h"

const char* const kProgramTitle = "Corvane v" CORVANE_VERSION;
const char* const kGameEntries[2] = {"UnrealTournament", "UnrealTournament 2003"};

std::string MapExtension(int32_t game) { return game == 0 ? ".unr" : ".ut2"; }

std::string InstallLogName(int32_t game) { return game == 0 ? "UTInstall.log" : "UT2K3Install.log"; }

std::string GameRegistryKey(int32_t game) {
  return game == 0 ? "SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament"
                   : "SOFTWARE\\Unreal Technology\\Installed Apps\\UT2003";
}

std::string GameRegistryWowKey(int32_t game) {
  return game == 0 ? "SOFTWARE\\Wow6432Node\\Unreal Technology\\Installed Apps\\UnrealTournament"
                   : "SOFTWARE\\Wow6432Node\\Unreal Technology\\Installed Apps\\UT2003";
}

std::string StartupCaption(int32_t game) {
  return std::string(kProgramTitle) + (game == 0 ? " - Unreal Tournament" : " - Unreal Tournament 2003");
}

std::string DialogCaption(const std::string& entryText) { return std::string(kProgramTitle) + " - " + entryText; }

std::string GameNotFoundMessage(int32_t game, LocateMessage which) {
  if (which == LocateMessage::Dialog)
    return game == 0 ? "Can't find Unreal Tournament installed on your system."
                     : "Can't find Unreal Tournament 2003 installed on your system.";
  return game == 0 ? "Can't Find Unreal Tournament on your system.\n"
                     "         Change Game in Program Settings."
                   : "Can't Find Unreal Tournament 2003 on your system.\n"
                     "            Change Game in Program Settings.";
}

bool LocateGame(const GameLookup& lookup, Dialogs& dialogs, int32_t game, LocateMessage which, GameEnvironment& env) {
  GameSearchResult found = FindGame(lookup, game);
  for (const auto& c : found.candidates) {
    if (c.problem.empty()) continue;
    if (c.source == CandidateSource::OneRun) dialogs.ShowMessage(RefusedGameFolderMessage(c.folder));
    if (c.source == CandidateSource::Setting) dialogs.ShowMessage(StoredFolderGoneMessage(c.folder));
  }
  if (found.inUse < 0) {
    dialogs.ShowMessage(GameNotFoundMessage(game, which));
    return false;
  }
  env = found.env;
  return true;
}

bool LocateGame(const registry::Registry& reg, Dialogs& dialogs, int32_t game, LocateMessage which,
                GameEnvironment& env) {
  GameLookup lookup;
  lookup.registry = &reg;
  return LocateGame(lookup, dialogs, game, which, env);
}
