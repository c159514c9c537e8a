/*
 * Finds the installed game by trying candidate folders in a fixed order, then derives the root,
 * Maps and Cache folders from the one chosen. FindGame drives the search. Each place yields
 * GameCandidate records through one add step, which marks the first candidate without a problem as
 * the one in use and, unless every place is wanted, stops the search there. EnvironmentOf then
 * combines that candidate with the per-user folder into a GameEnvironment, and LocateGame adds the
 * messages the user sees. The stored-folder functions read and write the [Program] key of
 * Settings.ini that FindGame consults second.
 */
#include "settings/GameLookup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/WinePrefixes.h"
#include "settings/SettingsFile.h"

namespace {

// The Settings.ini section holding each game's stored folder and, in a newly made file, the Game
// key.
const char* const kProgramSection = "Program";

// The test for native and Steam installs needs both System/ and Maps/. That is stricter than
// HoldsGameFolders, which a folder the user chose passes with either one. The folder passed in
// must already end in a delimiter.
bool IsGameInstall(const std::string& folder) {
  return files::DirectoryExists(folder + "System") && files::DirectoryExists(folder + "Maps");
}

// A Steam library holds many games: the folder must also hold this game's
// main INI or its Windows program (a copy not yet started has no INI).
bool IsSteamCopyOf(const std::string& folder, const GameInfo& game) {
  if (!IsGameInstall(folder)) return false;
  const std::string ini = game.mainIni;
  // Dropping the last four characters (".ini") of the main INI gives the program's base name, so
  // "UT2004.ini" also leads to a check for System/UT2004.exe.
  const std::string base = ini.substr(0, ini.size() - 4);
  return files::FileExists(folder + "System/" + ini) || files::FileExists(folder + "System/" + base + ".exe");
}

GameCandidate ChosenFolder(CandidateSource source, const std::string& folder) {
  // The folder is kept even when it fails, so that LocateGame can name it in its message; only an
  // empty problem lets add pick the candidate.
  GameCandidate c{source, text::IncludeTrailingDelimiter(folder), "", "", ""};
  // Absence is tested before contents, so a vanished folder reads "gone" rather than "holds
  // neither".
  if (!files::DirectoryExists(c.folder))
    c.problem = "gone";
  else if (!HoldsGameFolders(c.folder))
    c.problem = "holds neither Maps/ nor System/";
  return c;
}

// Boyer-Moore-Horspool without regard to ASCII case (needle in lower
// case): it skips through a registry of megabytes in steps of the needle's
// length.
bool ContainsAnyCase(const std::string& haystack, const std::string& needle) {
  const size_t m = needle.size(), n = haystack.size();
  // An empty needle matches anything; a haystack shorter than the needle matches nothing.
  if (m == 0 || n < m) return m == 0;
  auto lower = [](unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); };
  size_t skip[256];
  // A byte that does not occur in the needle (its last byte aside) moves the window by the whole
  // needle length, 17 bytes for "unreal technology".
  std::fill(std::begin(skip), std::end(skip), m);
  for (size_t i = 0; i + 1 < m; ++i) {
    const auto c = static_cast<unsigned char>(needle[i]);
    // Both cases of a needle byte get the same shift, its distance from the needle's end, so the
    // skip is case-blind too. Later occurrences overwrite earlier ones, keeping the smallest
    // shift. The last byte is left out so that no shift is ever zero.
    skip[c] = skip[static_cast<unsigned char>(std::toupper(c))] = m - 1 - i;
  }
  // The window moves by the shift of the haystack byte under its last position; for needle "ab", a
  // window ending in 'A' moves by 1, since skip['A'] equals skip['a'].
  for (size_t pos = 0; pos + m <= n; pos += skip[static_cast<unsigned char>(haystack[pos + m - 1])]) {
    size_t k = m;
    // The comparison runs right to left and lowers only the haystack byte, which is why the needle
    // must already be lower case.
    while (k > 0 &&
           lower(static_cast<unsigned char>(haystack[pos + k - 1])) == static_cast<unsigned char>(needle[k - 1]))
      --k;
    if (k == 0) return true;
  }
  return false;
}

// Front-end prefixes are many (one per Steam game): a registry file that
// never mentions the games' vendor is not parsed at all.
bool MayNameTheGame(const std::string& registryFile) {
  std::string content;
  try {
    // An unreadable registry file counts as one that cannot name the game, so that prefix is
    // skipped and the search goes on.
    content = files::ReadWholeFile(registryFile);
  } catch (const files::FileError&) {
    return false;
  }
  return ContainsAnyCase(content, "unreal technology");
}

GameEnvironment EnvironmentOf(const GameCandidate& game, const std::string& userFolder, bool& userFolderUsed) {
  GameEnvironment env;
  env.GameRoot = text::IncludeTrailingDelimiter(game.folder);
  env.MapsFolder = env.GameRoot + "Maps/";
  env.CacheFolder = env.GameRoot + "Cache/";
  userFolderUsed = false;
  // Folders named by a registry keep their own root and Cache; the per-user folder is not
  // consulted for them.
  if (game.source == CandidateSource::Registry || game.source == CandidateSource::Wow6432Registry) return env;
  if (userFolder.empty()) return env;
  // The native ports download into the per-user folder; a folder the user
  // chose keeps a Cache of its own when it has one (a Windows install).
  const bool native = game.source == CandidateSource::NativeInstall;
  // For example, a native install under /opt with a per-user Cache present takes the per-user
  // Cache/. A chosen or Steam folder with its own Cache/ keeps it, and one without takes the
  // per-user Cache/.
  if (files::DirectoryExists(userFolder + "Cache") && (native || !files::DirectoryExists(env.GameRoot + "Cache"))) {
    env.CacheFolder = userFolder + "Cache/";
    userFolderUsed = true;
  }
  // An install the user may not write to (a system-wide port): new files go
  // to the per-user folder's sub-folders, which the game searches as well.
  // The maps listed stay the install's, so the game's maps show.
  if (!files::FolderWritable(env.GameRoot)) {
    // Only GameRoot moves. MapsFolder and CacheFolder were set above and stay as they are, and
    // PerUserRoot later tells MakePerUserFolders to create the sub-folders.
    env.GameRoot = userFolder;
    env.PerUserRoot = true;
    userFolderUsed = true;
  }
  return env;
}

}  // namespace

SearchPlaces SearchPlaces::FromEnvironment() {
  SearchPlaces places;
  // An unset or empty HOME leaves home empty, which turns off every home-based place in FindGame
  // and the per-user folder.
  if (const char* home = std::getenv("HOME"); home && *home) places.home = home;
  // A set variable replaces the defaults entirely, even when it is empty: "/a::/b" gives /a and
  // /b, and an empty value gives no system roots at all.
  if (const char* roots = std::getenv("CORVANE_SYSTEM_ROOTS")) {
    for (const auto& root : text::Split(roots, ':'))
      if (!root.empty()) places.systemRoots.push_back(root);
  } else {
    places.systemRoots = {"/usr/local/games", "/opt"};
  }
  return places;
}

std::string SourceText(const GameCandidate& c) {
  // Only a candidate carrying a front-end name gets that name plus " prefix " in front of its
  // registry kind.
  std::string via = c.frontEnd.empty() ? "" : c.frontEnd + " prefix ";
  switch (c.source) {
    case CandidateSource::OneRun: return "--game-folder";
    case CandidateSource::Setting: return "setting";
    case CandidateSource::Registry: return via + "registry";
    case CandidateSource::Wow6432Registry: return via + "Wow6432Node registry";
    case CandidateSource::NativeInstall: return "native install";
    case CandidateSource::Steam: return "Steam library";
    case CandidateSource::UserFolder: return "per-user folder";
  }
  // Reached only for a value outside the enumeration.
  return "";
}

std::string UserFolderOf(const SearchPlaces& places, int32_t game) {
  if (places.home.empty()) return {};
  const std::string home = text::IncludeTrailingDelimiter(places.home);
  // Every game other than 0 takes its folder name from the table: home /home/p gives /home/p/ +
  // userFolder + "/".
  if (game != 0) return home + GameInfoOf(game).userFolder + "/";
  // Newer community builds keep the player's files in ~/.utpg; the original
  // port in ~/.loki/ut.
  if (files::DirectoryExists(home + ".utpg")) return home + ".utpg/";
  // Without ~/.utpg the older folder is returned whether or not it exists; FindGame checks
  // existence itself.
  return home + ".loki/ut/";
}

bool HoldsGameFolders(const std::string& folderIn) {
  const std::string folder = text::IncludeTrailingDelimiter(folderIn);
  return files::DirectoryExists(folder + "Maps") || files::DirectoryExists(folder + "System");
}

GameSearchResult FindGame(const GameLookup& lookup, int32_t game, bool everything) {
  GameSearchResult result;
  // Adds a candidate; true when the search may stop there.
  auto add = [&](GameCandidate c) {
    result.candidates.push_back(std::move(c));
    // Only the first problem-free candidate becomes inUse. With everything set, later usable ones
    // are still listed but never replace it.
    if (result.inUse < 0 && result.candidates.back().problem.empty())
      result.inUse = static_cast<int>(result.candidates.size()) - 1;
    return result.inUse >= 0 && !everything;
  };
  auto fromRegistry = [&](const registry::Registry& reg, const std::string& prefix, const std::string& frontEnd) {
    // The plain key is read before the Wow6432Node key, so within one prefix a usable plain-key
    // folder wins and the Wow key is never read.
    for (bool wow : {false, true}) {
      registry::Lookup found = reg.ReadString(wow ? GameRegistryWowKey(game) : GameRegistryKey(game), "Folder");
      // A missing key yields no candidate. A key without a usable value still yields one, with a
      // problem, so that listings show it.
      if (!found.keyExists) continue;
      GameCandidate c{wow ? CandidateSource::Wow6432Registry : CandidateSource::Registry, "", prefix, frontEnd, ""};
      if (found.value.empty()) {
        // The plain key of the prefix in use names the game even without a
        // folder (the root folder then); elsewhere it names no folder.
        if (wow || !frontEnd.empty()) c.problem = "no Folder value";
      } else {
        std::string mapped = reg.MapPath(found.value);
        // MapPath turns the Windows path into a Unix one through the prefix's drives. An empty or
        // non-absolute result means the drive has no mapping, and the Windows text is kept for
        // display.
        if (mapped.empty() || mapped.front() != '/') {
          c.folder = found.value;
          c.problem = "drive not mapped in the prefix";
        } else {
          c.folder = text::IncludeTrailingDelimiter(mapped);
          // Another prefix may hold a stale entry: its folder must hold the
          // game. The prefix in use names the game as it stands.
          if (!frontEnd.empty() && files::DirectoryExists(c.folder) && !files::DirectoryExists(c.folder + "System"))
            c.problem = "holds no System/ folder";
        }
      }
      if (add(std::move(c))) return true;
    }
    return false;
  };
  const SearchPlaces& places = lookup.places;
  auto search = [&]() -> bool {
    // Each step returns as soon as add reports a usable candidate, so later places are never read.
    // The order of the steps is the order listed in GameLookup.h.
    if (!lookup.oneRunFolder.empty() && add(ChosenFolder(CandidateSource::OneRun, lookup.oneRunFolder))) return true;
    if (!lookup.settingsPath.empty()) {
      std::string stored = StoredGameFolder(lookup.settingsPath, game);
      if (!stored.empty() && add(ChosenFolder(CandidateSource::Setting, stored))) return true;
    }
    if (lookup.registry && fromRegistry(*lookup.registry, lookup.registryPrefix, "")) return true;
    for (const auto& prefix : wineprefixes::FrontEndPrefixes(places.home)) {
      // A cheap text scan comes before the full registry parse; a prefix whose system.reg never
      // names the vendor is not parsed.
      if (!MayNameTheGame(prefix.path + "system.reg")) continue;
      registry::WineRegistry reg(prefix.path);
      if (fromRegistry(reg, prefix.path, wineprefixes::FrontEndName(prefix.frontEnd))) return true;
    }
    const GameInfo& info = GameInfoOf(game);
    std::vector<std::string> installs;
    for (const auto& root : places.systemRoots)
      installs.push_back(text::IncludeTrailingDelimiter(root) + info.nativeFolder + "/");
    if (!places.home.empty()) {
      const std::string home = text::IncludeTrailingDelimiter(places.home);
      // An empty communityFolder means the game has no community installer location.
      if (*info.communityFolder) installs.push_back(home + ".local/share/" + info.communityFolder + "/");
      installs.push_back(home + info.nativeFolder + "/");
    }
    for (const auto& folder : installs)
      if (IsGameInstall(folder) && add({CandidateSource::NativeInstall, folder, "", "", ""})) return true;
    for (const auto& library : wineprefixes::SteamLibraries(places.home)) {
      const std::string common = library + "steamapps/common/";
      std::vector<std::string> names;
      for (const auto& e : files::ListDirectory(common))
        if (e.isFolder) names.push_back(e.name);
      // Sorting fixes an order that the directory listing leaves open, so the same library always
      // picks the same copy first.
      std::sort(names.begin(), names.end());
      for (const auto& name : names)
        if (IsSteamCopyOf(common + name + "/", info) && add({CandidateSource::Steam, common + name + "/", "", "", ""}))
          return true;
    }
    return false;
  };
  // The returned flag is not needed: add has already recorded the candidates and inUse.
  search();

  const std::string user = UserFolderOf(places, game);
  // The per-user folder is listed after any search, including one that stopped early. Because it
  // bypasses add, it never becomes inUse.
  if (!user.empty() && files::DirectoryExists(user))
    result.candidates.push_back({CandidateSource::UserFolder, user, "", "", ""});
  // When nothing was found, env keeps its defaults and userFolderUsed stays false.
  if (result.inUse >= 0) result.env = EnvironmentOf(result.candidates[result.inUse], user, result.userFolderUsed);
  return result;
}

void MakePerUserFolders(const GameEnvironment& env, const std::string& settingsPath) {
  if (!env.PerUserRoot) return;
  ini::IniFile settings(settingsPath);
  std::vector<std::string> names;
  // Every value in [Folders] is taken as a sub-folder name; "Help" is added when the section has
  // no Default key.
  for (const auto& key : settings.ReadSection("Folders")) names.push_back(settings.ReadString("Folders", key, ""));
  if (!settings.ValueExists("Folders", "Default")) names.push_back("Help");
  for (const auto& name : names)
    if (!name.empty() && IsGameSubFolder(name)) files::ForceDirectories(env.GameRoot + name);
}

std::string GameFolderKey(int32_t game) { return GameInfoOf(game).folderKey; }

std::string StoredGameFolder(const std::string& settingsPath, int32_t game) {
  // An absent key or file gives an empty string, which FindGame treats as no stored folder.
  return ini::IniFile(settingsPath).ReadString(kProgramSection, GameFolderKey(game), "");
}

void StoreGameFolder(const std::string& settingsPath, int32_t game, const std::string& folder) {
  ini::IniFile file = OpenSettingsForChange(settingsPath);
  // The shipped file serves Unreal Tournament 2003; a folder stored for
  // another game in a file made by this write keeps that game.
  if (!file.FileExisted()) file.WriteInteger(kProgramSection, "Game", GameInfoOf(game).game);
  file.WriteString(kProgramSection, GameFolderKey(game), text::IncludeTrailingDelimiter(folder));
  file.UpdateFile();
}

void ClearStoredGameFolder(const std::string& settingsPath, int32_t game) {
  ini::IniFile file(settingsPath);
  // The file is rewritten only when the key was there, so clearing a folder that was never stored
  // leaves Settings.ini untouched.
  if (file.DeleteKey(kProgramSection, GameFolderKey(game))) file.UpdateFile();
}

const char* const kChooseGameFolderQuestion = "Do you want to choose the game folder now?";
const char* const kGameFolderCaption = "Game Folder";
const char* const kStartDemoGameQuestion =
    "The game was not found.\n"
    "Do you want to look around Corvane on a small made-up demo game instead?\n"
    "(Options > Game Folder... chooses the real game later.)";
const char* const kDemoGameCaption = "Demo Game";

std::string RefusedGameFolderMessage(const std::string& folder) {
  return folder +
         "\nholds neither a Maps nor a System folder.\n"
         "Choose the folder the game is installed in: the one that holds Maps and System.";
}

std::string StoredFolderGoneMessage(const std::string& folder) {
  return "The game folder you chose is gone or no longer holds the game:\n" + folder +
         "\nCorvane looks for the game in the usual places instead.";
}

std::string ForgetGameFolderQuestion(const std::string& folder) {
  return "Forget the game folder you chose (" + folder + ") and look for the game in the usual places?";
}

bool LocateGame(const GameLookup& lookup, Dialogs& dialogs, int32_t game, LocateMessage which, GameEnvironment& env) {
  // Only the first usable candidate matters here, so everything stays false.
  GameSearchResult found = FindGame(lookup, game);
  // Only folders the user gave, for this run or in the settings, are reported; unusable registry,
  // native or Steam candidates pass silently. A reported folder does not end the search, and a
  // later place may still find the game.
  for (const auto& c : found.candidates) {
    if (c.problem.empty()) continue;
    if (c.source == CandidateSource::OneRun) dialogs.ShowMessage(RefusedGameFolderMessage(c.folder));
    if (c.source == CandidateSource::Setting) dialogs.ShowMessage(StoredFolderGoneMessage(c.folder));
  }
  if (found.inUse < 0) {
    dialogs.ShowMessage(GameNotFoundMessage(game, which));
    return false;
  }
  // env is assigned only on success, so a failed lookup leaves the caller's folders unchanged.
  env = found.env;
  return true;
}

bool LocateGame(const registry::Registry& reg, Dialogs& dialogs, int32_t game, LocateMessage which,
                GameEnvironment& env) {
  // With places, settingsPath and oneRunFolder empty, the search is meant to ask only this
  // registry. UserFolderOf returns nothing for an empty home, so no per-user folder is listed
  // either.
  GameLookup lookup;
  lookup.registry = &reg;
  return LocateGame(lookup, dialogs, game, which, env);
}
