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

// Game 0 is Unreal Tournament; any other value Unreal Tournament 2003.
std::string MapExtension(int32_t game);
std::string InstallLogName(int32_t game);
std::string GameRegistryKey(int32_t game);
// The key Wine writes for a 32-bit installer in a 64-bit prefix.
std::string GameRegistryWowKey(int32_t game);
std::string StartupCaption(int32_t game);
// The entries of the Program Settings dialog's game box, index 0 and 1.
extern const char* const kGameEntries[2];
// The caption after a game was chosen in the dialog.
std::string DialogCaption(const std::string& entryText);

extern const char* const kProgramTitle;  // "Corvane v1.4.1"

enum class LocateMessage { Startup, Dialog };
std::string GameNotFoundMessage(int32_t game, LocateMessage which);
