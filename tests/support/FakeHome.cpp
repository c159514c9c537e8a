/*
 * Builds fake Wine prefixes for the tests: the registry text naming each game's folder, the game
 * folders in drive_c, and a snapshot of a tree used to show that nothing in it changed.
 */
#include "support/FakeHome.h"

#include <algorithm>
#include <filesystem>

#include "support/TestEnv.h"

namespace fs = std::filesystem;

std::string SystemReg(const std::vector<std::pair<std::string, std::string>>& keyFolders) {
  auto doubled = [](const std::string& s) {
    std::string out;
    // Backslashes are doubled because the registry file escapes them.
    for (char c : s) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
  };
  std::string reg = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
  for (const auto& [key, folder] : keyFolders)
    reg += "[" + doubled(key) + "] 1700000000\n#time=1d9f0c0c0c0c0c0\n\"Folder\"=\"" + doubled(folder) + "\"\n\n";
  return reg;
}

void MakeGameFolder(const std::string& folder, const std::vector<std::string>& more) {
  fs::create_directories(folder + "/System");
  fs::create_directories(folder + "/Maps");
  for (const auto& sub : more) fs::create_directories(folder + "/" + sub);
}

std::string MakePrefixWithGame(const std::string& prefix, const std::string& key, const std::string& name) {
  WriteFile(prefix + "/system.reg", SystemReg({{key, "C:\\" + name}}));
  MakeGameFolder(prefix + "/drive_c/" + name);
  // Returns the Unix path that C:\<name> maps to, with a trailing slash.
  return prefix + "/drive_c/" + name + "/";
}

std::vector<std::string> TreeSnapshot(const std::string& folder) {
  std::vector<std::string> entries;
  std::error_code ec;
  // The error_code overloads never throw; an error in the walk itself ends the listing early.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string line = it->path().string();
    if (it->is_regular_file(ec)) line += " " + std::to_string(it->file_size(ec));
    auto time = fs::last_write_time(it->path(), ec);
    if (!ec) line += " " + std::to_string(time.time_since_epoch().count());
    // Cleared so that a failed size or time lookup on one entry does not stop the walk.
    ec.clear();
    entries.push_back(line);
  }
  // Sorted so that two snapshots compare equal whatever order the directory walk takes.
  std::sort(entries.begin(), entries.end());
  return entries;
}
