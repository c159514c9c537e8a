/*
 * Holds the table of the three supported games and derives from it the names, file names, registry
 * keys, captions and messages the program shows. Every per-game lookup goes through GameInfoOf, so
 * each function here treats an unknown game number the same way.
 */
#include "settings/GameEnvironment.h"

#include "BuildInfo.h"

const char* const kProgramTitle = "Corvane v" CORVANE_VERSION;
const GameInfo kGames[kGameCount] = {
    {0, "ut", "Unreal Tournament", "UnrealTournament", "UnrealTournament", "UTInstall.log", "UTGameFolder", ".unr",
     "UnrealTournament.ini", "ut", "", ".loki/ut", "         ", false},
    {1, "ut2003", "Unreal Tournament 2003", "UnrealTournament 2003", "UT2003", "UT2K3Install.log", "UT2003GameFolder",
     ".ut2", "UT2003.ini", "ut2003", "", ".ut2003", "            ", false},
    {2, "ut2004", "Unreal Tournament 2004", "UnrealTournament 2004", "UT2004", "UT2K4Install.log", "UT2004GameFolder",
     ".ut2", "UT2004.ini", "ut2004", "OldUnreal/UT2004", ".ut2004", "            ", true},
};

// Copies each game's entry field in table order, so it must stay in step with kGames.
const char* const kGameEntries[kGameCount] = {kGames[0].entry, kGames[1].entry, kGames[2].entry};

// Any number other than 0 or 2, negative or too large included, picks the middle entry, so the
// table is never indexed out of range; 7 gives kGames[1].
const GameInfo& GameInfoOf(int32_t game) { return kGames[game == 0 ? 0 : game == 2 ? 2 : 1]; }

const GameInfo* GameByName(const std::string& name) {
  for (const auto& g : kGames)
    if (name == g.cliName || name == std::to_string(g.game)) return &g;
  return nullptr;
}

std::string GameNames() {
  std::string names;
  // No separator goes before the first name, giving "ut|ut2003|ut2004".
  for (const auto& g : kGames) names += (names.empty() ? "" : "|") + std::string(g.cliName);
  return names;
}

std::string MapExtension(int32_t game) { return GameInfoOf(game).mapExtension; }

std::string InstallLogName(int32_t game) { return GameInfoOf(game).installLog; }

std::string GameRegistryKey(int32_t game) {
  return std::string("SOFTWARE\\Unreal Technology\\Installed Apps\\") + GameInfoOf(game).registryName;
}

std::string GameRegistryWowKey(int32_t game) {
  // The same path under Wow6432Node, where the 64-bit Windows registry shows keys written by
  // 32-bit programs.
  return std::string("SOFTWARE\\Wow6432Node\\Unreal Technology\\Installed Apps\\") + GameInfoOf(game).registryName;
}

std::string StartupCaption(int32_t game) { return std::string(kProgramTitle) + " - " + GameInfoOf(game).title; }

std::string DialogCaption(const std::string& entryText) { return std::string(kProgramTitle) + " - " + entryText; }

std::string GameNotFoundMessage(int32_t game, LocateMessage which) {
  const GameInfo& g = GameInfoOf(game);
  if (which == LocateMessage::Dialog) return std::string("Can't find ") + g.title + " installed on your system.";
  // Only this form spans two lines, its second one starting with the game's own indent string.
  return std::string("Can't Find ") + g.title + " on your system.\n" + g.notFoundIndent +
         "Change Game in Program Settings.";
}
