#include "settings/GameEnvironment.h"

#include "BuildInfo.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Text.h"

const char* const kProgramTitle = "Corvane v" CORVANE_VERSION;
const char* const kGameEntries[2] = {"UnrealTournament", "UnrealTournament 2003"};

std::string MapExtension(int32_t game) { return game == 0 ? ".unr" : ".ut2"; }

std::string InstallLogName(int32_t game) { return game == 0 ? "UTInstall.log" : "UT2K3Install.log"; }

std::string GameRegistryKey(int32_t game) {
  return game == 0 ? "SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament"
                   : "SOFTWARE\\Unreal Technology\\Installed Apps\\UT2003";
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

bool LocateGame(const registry::Registry& reg, Dialogs& dialogs, int32_t game, LocateMessage which,
                GameEnvironment& env) {
  registry::Lookup found = reg.ReadString(GameRegistryKey(game), "Folder");
  if (!found.keyExists) {
    dialogs.ShowMessage(GameNotFoundMessage(game, which));
    return false;
  }
  std::string folder = found.value.empty() ? found.value : reg.MapPath(found.value);
  env.GameRoot = text::IncludeTrailingDelimiter(folder);
  env.MapsFolder = env.GameRoot + "Maps/";
  env.CacheFolder = env.GameRoot + "Cache/";
  return true;
}
