#pragma once
// The Wine prefixes that the common Wine front-ends make in a user's home
// folder, in the order the game is looked for in them. Only a handful of
// known folders and small files are read: nothing is walked recursively,
// and nothing is created or written.
#include <string>
#include <vector>

namespace wineprefixes {

enum class FrontEnd { Lutris, Bottles, PlayOnLinux, Proton };
// "Lutris", "Bottles", "PlayOnLinux", "Steam Proton".
const char* FrontEndName(FrontEnd frontEnd);

struct Prefix {
  std::string path;  // with a trailing delimiter; holds system.reg
  FrontEnd frontEnd;
};

// Every prefix that holds a system.reg, each once (links resolved), in this
// order: Lutris (~/Games/*, then the prefix: lines of
// ~/.config/lutris/games/*.yml), Bottles (~/.local/share/bottles/bottles/*),
// PlayOnLinux (~/.PlayOnLinux/wineprefix/*), Steam's Proton
// (steamapps/compatdata/*/pfx under ~/.steam/steam, ~/.local/share/Steam,
// then under each library that their steamapps/libraryfolders.vdf lists).
// Folders of one place are taken in name order (numbers by value).
std::vector<Prefix> FrontEndPrefixes(const std::string& home);

// Steam's libraries, each once (links resolved), with a trailing delimiter:
// ~/.steam/steam, ~/.local/share/Steam, then the libraries their
// steamapps/libraryfolders.vdf lists. Only those that exist are given.
std::vector<std::string> SteamLibraries(const std::string& home);

// The prefix: values of a Lutris game file, "~/" expanded against home;
// only absolute paths are kept.
std::vector<std::string> LutrisPrefixLines(const std::string& yamlText, const std::string& home);
// The library paths of a Steam libraryfolders.vdf (old and new forms);
// only absolute paths are kept.
std::vector<std::string> SteamLibraryPaths(const std::string& vdfText);

}  // namespace wineprefixes
