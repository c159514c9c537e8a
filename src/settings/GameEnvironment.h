#pragma once
// The game served and the folders that follow from it.
#include <cstdint>
#include <string>

struct GameEnvironment {
  std::string GameRoot;     // installation folder, with a trailing delimiter
  std::string MapsFolder;   // GameRoot + "Maps/"
  std::string CacheFolder;  // GameRoot + "Cache/"
  // GameRoot is the per-user folder standing in for an install folder the
  // user may not write to; its sub-folders are made when files go there.
  bool PerUserRoot = false;
};

// What differs between the games served, in one place: every caller asks
// this table instead of testing the Game value itself.
struct GameInfo {
  int32_t game;                 // the Game value written for it
  const char* cliName;          // "ut", "ut2003", "ut2004"
  const char* title;            // "Unreal Tournament 2004"
  const char* entry;            // its entry in the Program Settings game box
  const char* registryName;     // the last part of its key under Installed Apps
  const char* installLog;       // "UT2K4Install.log"
  const char* folderKey;        // the [Program] key of its stored game folder
  const char* mapExtension;     // ".ut2"
  const char* mainIni;          // in System/: "UT2004.ini"
  const char* nativeFolder;     // the native ports' folder name under a system root or the home folder
  const char* communityFolder;  // under ~/.local/share; empty: none
  const char* userFolder;       // the per-user folder under the home folder
  const char* notFoundIndent;   // the spaces before "Change Game in Program Settings."
  // The game lists a new map only once it has written the map's cache
  // record (System/*.ucl), which it does at its next start.
  bool cacheRecords;
};
constexpr int32_t kGameCount = 3;
extern const GameInfo kGames[kGameCount];

// Game 0 is Unreal Tournament, 2 Unreal Tournament 2004, any other value
// Unreal Tournament 2003 (so settings files with 1, -1 or 7 read as before).
const GameInfo& GameInfoOf(int32_t game);
// The game of a command-line name ("ut", "ut2003", "ut2004" or the number
// 0, 1, 2); nullptr for anything else.
const GameInfo* GameByName(const std::string& name);
// "ut|ut2003|ut2004".
std::string GameNames();

std::string MapExtension(int32_t game);
std::string InstallLogName(int32_t game);
std::string GameRegistryKey(int32_t game);
// The key Wine writes for a 32-bit installer in a 64-bit prefix.
std::string GameRegistryWowKey(int32_t game);
std::string StartupCaption(int32_t game);
// The entries of the Program Settings dialog's game box, index = Game.
extern const char* const kGameEntries[kGameCount];
// The caption after a game was chosen in the dialog.
std::string DialogCaption(const std::string& entryText);

extern const char* const kProgramTitle;  // "Corvane v1.4.1"

enum class LocateMessage { Startup, Dialog };
std::string GameNotFoundMessage(int32_t game, LocateMessage which);
