#include "settings/GameEnvironment.h"

#include "BuildInfo.h"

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
