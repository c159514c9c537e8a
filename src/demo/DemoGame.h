#pragma once
// A small made-up game for trying Corvane without the game: a Wine prefix
// whose registry names a game folder with maps of several types, a Cache
// folder with an index (one stale entry, one partial download), an archive
// folder with plain, commented and self-extracting archives, a damaged one
// and a text file named like an archive, and a program folder with the Settings.ini that comes with the
// program.
#include <cstdint>
#include <string>

namespace demo {

struct DemoLayout {
  std::string root;        // the folder given, with a trailing delimiter
  std::string home;        // root + "home/": Settings.ini, install logs
  std::string winePrefix;  // root + "wine/": system.reg, drive_c
  std::string gameFolder;  // the game's folder inside the prefix
  std::string archives;    // root + "Archives/"
  int32_t game = 1;        // the Game value of the game it stands for
};

// The game folder is named after the game's registry name (drive_c/UT2004/).
DemoLayout DemoLayoutIn(const std::string& root, int32_t game = 1);

// Writes the demo into the folder (created when missing). The shipped
// settings text is copied into the program folder, with ZipFolder set to
// the archive folder. Returns the layout; throws files::FileError.
// Game 0 makes an Unreal Tournament demo (.unr maps, a .umod package),
// 2 one of Unreal Tournament 2004 (version 128 maps, a .ut4mod package
// with a cache record of its own), anything else Unreal Tournament 2003.
DemoLayout MakeDemoGame(const std::string& root, const std::string& shippedSettingsText, int32_t game = 1);

// True when the folder already holds a demo of that game made by MakeDemoGame.
bool IsDemoGame(const std::string& root, int32_t game = 1);

}  // namespace demo
