#pragma once
// A small made-up game for trying Corvane without the game: a Wine prefix
// whose registry names a game folder with maps of several types, a Cache
// folder with an index (one stale entry, one partial download), an archive
// folder with plain, commented and self-extracting archives, a damaged one
// and a text file named like an archive, and a program folder with the Settings.ini that comes with the
// program.
#include <string>

namespace demo {

struct DemoLayout {
  std::string root;        // the folder given, with a trailing delimiter
  std::string home;        // root + "home/": Settings.ini, install logs
  std::string winePrefix;  // root + "wine/": system.reg, drive_c
  std::string gameFolder;  // the game's folder inside the prefix
  std::string archives;    // root + "Archives/"
};

DemoLayout DemoLayoutIn(const std::string& root);

// Writes the demo into the folder (created when missing). The shipped
// settings text is copied into the program folder, with ZipFolder set to
// the archive folder. Returns the layout; throws files::FileError.
DemoLayout MakeDemoGame(const std::string& root, const std::string& shippedSettingsText);

// True when the folder already holds a demo made by MakeDemoGame.
bool IsDemoGame(const std::string& root);

}  // namespace demo
