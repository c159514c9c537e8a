#pragma once
// Where the game is looked for, in this order (the first usable one is the
// game; the README's "Where the game is found" lists the same order):
//   1. a game folder given for one run;
//   2. the game folder stored in Settings.ini for the current game;
//   3. the registry of the Wine prefix in use: the plain key, then the key
//      Wine writes for 32-bit installers of a 64-bit prefix (Wow6432Node);
//   4. the registries of the prefixes of the Wine front-ends
//      (wineprefixes::FrontEndPrefixes), both keys each, prefix by prefix;
//   5. the native Linux ports' install folders: each system root + the
//      game's folder name, then the community installer's folder under
//      ~/.local/share (Unreal Tournament 2004), then the home folder + the
//      folder name. A folder counts when it holds System/ and Maps/;
//   6. Steam: each folder directly under steamapps/common of each Steam
//      library (wineprefixes::SteamLibraries), in name order, that holds
//      System/ and Maps/ and, in System/, the game's main INI or program.
// A folder a front-end prefix's registry names must hold System/ when it
// exists.
// The per-user folder of the native ports (~/.ut2003, ~/.ut2004; ~/.utpg,
// else ~/.loki/ut) is listed too. It is never the game itself, but its Cache/
// is the Cache folder of a native install, and when the install folder is
// not writable installs and conversions go to its sub-folders, where the
// game looks as well.
//
// Looking reads a handful of known folders and small files; nothing is
// created or written.
#include <cstdint>
#include <string>
#include <vector>

#include "settings/GameEnvironment.h"

class Dialogs;
namespace registry {
class Registry;
}

struct SearchPlaces {
  std::string home;                      // the user's home folder; empty: none searched
  std::vector<std::string> systemRoots;  // where the native ports install
  // $HOME, and $CORVANE_SYSTEM_ROOTS (folders separated by ':') or else
  // /usr/local/games and /opt.
  static SearchPlaces FromEnvironment();
};

// Where the main window looks (at start-up) for the game beyond the registry it is given.
struct GameSearch {
  SearchPlaces places;         // none by default: only the registry is asked
  std::string oneRunFolder;    // a game folder for this run only
  std::string registryPrefix;  // the Wine prefix the registry was read from, for listings
  // At start-up, when the game is not found, offer to choose its folder.
  bool offerFolderChoice = false;
  // At the first start, when the game is still not found after that, offer
  // to start on the demo game.
  bool offerDemoGame = false;
};

struct GameLookup {
  const registry::Registry* registry = nullptr;  // the Wine prefix in use
  std::string registryPrefix;                    // its folder, for listings
  SearchPlaces places;                           // empty: no other place is searched
  std::string settingsPath;                      // where the chosen folders are stored; empty: none
  std::string oneRunFolder;                      // given for this run only
};

enum class CandidateSource { OneRun, Setting, Registry, Wow6432Registry, NativeInstall, Steam, UserFolder };

struct GameCandidate {
  CandidateSource source;
  std::string folder;    // with a trailing delimiter
  std::string prefix;    // the Wine prefix whose registry named it
  std::string frontEnd;  // the front-end that made that prefix; empty for the prefix in use
  std::string problem;   // why it cannot be the game; empty when it can
};
// "--game-folder", "setting", "registry", "Wow6432Node registry",
// "Lutris prefix registry" ..., "native install", "Steam library", "per-user folder".
std::string SourceText(const GameCandidate& candidate);

struct GameSearchResult {
  std::vector<GameCandidate> candidates;  // in search order
  int inUse = -1;                         // the game's candidate; -1: not found
  bool userFolderUsed = false;            // the per-user folder holds the Cache or takes installs
  GameEnvironment env;                    // the folders that follow, when found
};

// Looks the game up. With everything false the search stops at the first
// usable candidate (the per-user folder is still looked at); with it true
// every place is looked at, for a list of all candidates.
GameSearchResult FindGame(const GameLookup& lookup, int32_t game, bool everything = false);

// The per-user folder of the native port of a game, with a trailing
// delimiter; empty without a home folder.
std::string UserFolderOf(const SearchPlaces& places, int32_t game);
// A game folder chosen by the user must hold Maps/ or System/.
bool HoldsGameFolders(const std::string& folder);

// When the game root is the per-user folder, makes its sub-folders named in
// [Folders] (the Default, else "Help", included) so that files can be placed
// there; otherwise does nothing. Failures show later as failed placements.
void MakePerUserFolders(const GameEnvironment& env, const std::string& settingsPath);

// The key of section [Program] holding the chosen game folder of a game.
std::string GameFolderKey(int32_t game);  // "UTGameFolder", "UT2003GameFolder", "UT2004GameFolder"
std::string StoredGameFolder(const std::string& settingsPath, int32_t game);
// Writes the key; a settings file that did not exist starts as the shipped
// one, with the Game key of this game, so that the next start serves it.
void StoreGameFolder(const std::string& settingsPath, int32_t game, const std::string& folder);
void ClearStoredGameFolder(const std::string& settingsPath, int32_t game);

// The texts the user sees about the chosen game folder.
std::string RefusedGameFolderMessage(const std::string& folder);
std::string StoredFolderGoneMessage(const std::string& folder);
std::string ForgetGameFolderQuestion(const std::string& folder);
extern const char* const kChooseGameFolderQuestion;
extern const char* const kGameFolderCaption;  // "Game Folder"
extern const char* const kStartDemoGameQuestion;
extern const char* const kDemoGameCaption;  // "Demo Game"

// Looks the game up in every place of the lookup, in its order (see
// above). When found, sets the three folders; otherwise shows the
// message and leaves them as they were. A stored game folder that can no
// longer be used is reported before the search goes on. Returns whether
// the game was found.
bool LocateGame(const GameLookup& lookup, Dialogs& dialogs, int32_t game, LocateMessage which, GameEnvironment& env);
// The same with the registry of one Wine prefix as the only place.
bool LocateGame(const registry::Registry& reg, Dialogs& dialogs, int32_t game, LocateMessage which,
                GameEnvironment& env);
