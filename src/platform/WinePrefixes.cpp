/*
 * Finds Wine prefixes that common front ends made under a home folder, and Steam library folders.
 * FrontEndPrefixes walks fixed locations for Lutris, Bottles, PlayOnLinux and Steam's compatdata,
 * and also reads Lutris game files and Steam's libraryfolders.vdf through the two small parsers
 * here. Each candidate goes through a Collector, which keeps only folders holding system.reg and
 * drops any whose resolved path was already seen. SteamLibraries applies the same resolved-path
 * check to Steam's roots and listed libraries.
 */
#include "platform/WinePrefixes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

#include "platform/Files.h"
#include "platform/Text.h"

namespace wineprefixes {
namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Name order, with names made of digits (Steam's app ids) by value.
bool NameBefore(const std::string& a, const std::string& b) {
  // Two digit-only names of different length order by length, so "99" comes before "100"; equal
  // lengths compare as text, which for digits is numeric order.
  if (AllDigits(a) && AllDigits(b) && a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// The sub-folders of a folder in name order; an unreadable folder has none.
std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : files::ListDirectory(folder))
    if (e.isFolder) names.push_back(e.name);
  std::sort(names.begin(), names.end(), NameBefore);
  return names;
}

std::string ReadSmallFile(const std::string& path) {
  // Front-end files are a few kilobytes; anything far larger is not one.
  auto st = files::StatFile(path);
  // A file that cannot be statted, is over 1 MiB (1 << 20 bytes) or fails to read yields empty
  // text, which the parsers turn into no paths.
  if (!st || st->size > (1 << 20)) return {};
  try {
    return files::ReadWholeFile(path);
  } catch (const files::FileError&) {
    return {};
  }
}

class Collector {
 public:
  void Add(const std::string& folder, FrontEnd frontEnd) {
    std::string prefix = text::IncludeTrailingDelimiter(folder);
    if (!files::FileExists(prefix + "system.reg")) return;  // also drops dangling links
    char resolved[PATH_MAX];
    if (!::realpath(prefix.c_str(), resolved)) return;
    // Checking the resolved path lets the first source that reaches a prefix claim it, so the
    // order of Add calls in FrontEndPrefixes decides its front end; the stored path is the one
    // given, with a trailing delimiter.
    if (!seen_.insert(resolved).second) return;
    prefixes_.push_back({prefix, frontEnd});
  }
  std::vector<Prefix> Take() { return std::move(prefixes_); }

 private:
  std::set<std::string> seen_;
  std::vector<Prefix> prefixes_;
};

}  // namespace

const char* FrontEndName(FrontEnd frontEnd) {
  switch (frontEnd) {
    case FrontEnd::Lutris: return "Lutris";
    case FrontEnd::Bottles: return "Bottles";
    case FrontEnd::PlayOnLinux: return "PlayOnLinux";
    case FrontEnd::Proton: return "Steam Proton";
  }
  // Reached only for a value outside the four named cases.
  return "";
}

std::vector<std::string> LutrisPrefixLines(const std::string& yamlText, const std::string& home) {
  std::vector<std::string> paths;
  for (const auto& raw : text::Split(yamlText, '\n')) {
    std::string line = Trim(raw);
    if (line.compare(0, 7, "prefix:") != 0) continue;
    std::string value = Trim(line.substr(7));
    // Strips one pair of matching quotes, so prefix: "~/Games/x" with home /home/u becomes
    // /home/u/Games/x; values that stay relative are dropped.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (value.compare(0, 2, "~/") == 0) value = text::IncludeTrailingDelimiter(home) + value.substr(2);
    if (!value.empty() && value.front() == '/') paths.push_back(value);
  }
  return paths;
}

std::vector<std::string> SteamLibraryPaths(const std::string& vdfText) {
  std::vector<std::string> paths;
  for (const auto& line : text::Split(vdfText, '\n')) {
    // A line of two quoted tokens: "path" "/x" (new form) or "1" "/x" (old).
    std::vector<std::string> tokens;
    bool closed = true;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '"') continue;
      std::string token;
      closed = false;
      for (++i; i < line.size(); ++i) {
        // A backslash takes the next character literally, so an escaped backslash in a path yields
        // one backslash and an escaped quote does not end the token.
        if (line[i] == '\\' && i + 1 < line.size()) {
          token.push_back(line[++i]);
        } else if (line[i] == '"') {
          closed = true;
          break;
        } else {
          token.push_back(line[i]);
        }
      }
      if (!closed) break;
      tokens.push_back(token);
    }
    // A line with an unclosed quote or other than two tokens is skipped; the first token must be
    // "path" in any case, or all digits for the older numbered form.
    if (!closed || tokens.size() != 2) continue;
    if (!text::SameText(tokens[0], "path") && !AllDigits(tokens[0])) continue;
    if (!tokens[1].empty() && tokens[1].front() == '/') paths.push_back(tokens[1]);
  }
  return paths;
}

std::vector<Prefix> FrontEndPrefixes(const std::string& homeIn) {
  if (homeIn.empty()) return {};
  const std::string home = text::IncludeTrailingDelimiter(homeIn);
  Collector found;

  for (const auto& name : SubFolders(home + "Games")) found.Add(home + "Games/" + name, FrontEnd::Lutris);
  const std::string lutrisGames = home + ".config/lutris/games/";
  std::vector<std::string> ymls;
  for (const auto& e : files::ListDirectory(lutrisGames))
    if (!e.isFolder && text::SameText(text::ExtractFileExt(e.name), ".yml")) ymls.push_back(e.name);
  std::sort(ymls.begin(), ymls.end());
  for (const auto& yml : ymls)
    for (const auto& prefix : LutrisPrefixLines(ReadSmallFile(lutrisGames + yml), home))
      found.Add(prefix, FrontEnd::Lutris);

  const std::string bottles = home + ".local/share/bottles/bottles/";
  for (const auto& name : SubFolders(bottles)) found.Add(bottles + name, FrontEnd::Bottles);

  const std::string pol = home + ".PlayOnLinux/wineprefix/";
  for (const auto& name : SubFolders(pol)) found.Add(pol + name, FrontEnd::PlayOnLinux);

  auto addCompatData = [&](const std::string& library) {
    const std::string compat = text::IncludeTrailingDelimiter(library) + "steamapps/compatdata/";
    // Proton keeps each game's prefix in compatdata/<app id>/pfx.
    for (const auto& id : SubFolders(compat)) found.Add(compat + id + "/pfx", FrontEnd::Proton);
  };
  const std::string steamRoots[] = {home + ".steam/steam", home + ".local/share/Steam"};
  // Both roots are tried because either may exist; when one is a link to the other, the
  // Collector's resolved-path check keeps a single entry.
  for (const auto& root : steamRoots) addCompatData(root);
  for (const auto& root : steamRoots)
    for (const auto& library : SteamLibraryPaths(ReadSmallFile(root + "/steamapps/libraryfolders.vdf")))
      addCompatData(library);
  return found.Take();
}

std::vector<std::string> SteamLibraries(const std::string& homeIn) {
  if (homeIn.empty()) return {};
  const std::string home = text::IncludeTrailingDelimiter(homeIn);
  std::vector<std::string> libraries;
  std::set<std::string> seen;
  auto add = [&](const std::string& folder) {
    char resolved[PATH_MAX];
    // Missing folders are skipped; the path is kept as listed, with a trailing delimiter, and the
    // first spelling of each resolved folder wins.
    if (!files::DirectoryExists(folder) || !::realpath(folder.c_str(), resolved)) return;
    if (seen.insert(resolved).second) libraries.push_back(text::IncludeTrailingDelimiter(folder));
  };
  const std::string steamRoots[] = {home + ".steam/steam", home + ".local/share/Steam"};
  for (const auto& root : steamRoots) add(root);
  for (const auto& root : steamRoots)
    for (const auto& library : SteamLibraryPaths(ReadSmallFile(root + "/steamapps/libraryfolders.vdf"))) add(library);
  return libraries;
}

}  // namespace wineprefixes
