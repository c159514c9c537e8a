#pragma once
// Builders for the layouts players keep the game in: Wine prefixes with
// their registry, game folders, native ports under fake home and system
// folders.
#include <string>
#include <utility>
#include <vector>

// A Wine system.reg naming each key (as the program asks for it, e.g.
// GameRegistryKey(1)) with its "Folder" value (a Windows path).
std::string SystemReg(const std::vector<std::pair<std::string, std::string>>& keyFolders);
// A game folder holding System/ and Maps/ (and more sub-folders if given).
void MakeGameFolder(const std::string& folder, const std::vector<std::string>& more = {});
// A prefix whose registry names the game under `key` at C:\<name>, with
// that game folder made in drive_c. Returns the game folder as mapped.
std::string MakePrefixWithGame(const std::string& prefix, const std::string& key, const std::string& name);
// Every path under the folder with its size and modification time: equal
// snapshots mean nothing was created, changed or removed.
std::vector<std::string> TreeSnapshot(const std::string& folder);
