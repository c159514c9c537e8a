#include "deps/Dependencies.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cache/CacheIndex.h"
#include "mapinfo/Imports.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/GameEnvironment.h"

namespace deps {
namespace {

// The search paths each game ships with, used when its INI cannot be had.
const std::vector<std::string> kUtPaths = {"../System/*.u", "../Maps/*.unr", "../Textures/*.utx", "../Sounds/*.uax",
                                           "../Music/*.umx"};
const std::vector<std::string> kUt2003Paths = {"../System/*.u",       "../Maps/*.ut2",  "../Textures/*.utx",
                                               "../Sounds/*.uax",     "../Music/*.umx", "../StaticMeshes/*.usx",
                                               "../Animations/*.ukx", "../Saves/*.uvx"};

std::string Lower(const std::string& s) { return text::AsciiLower(s); }

std::string BaseName(const std::string& fileName) {
  const std::string ext = text::ExtractFileExt(fileName);
  return fileName.substr(0, fileName.size() - ext.size());
}

// Folds "." and ".." of a path as text: the game's INI names folders
// relative to its System folder ("../Maps").
std::string Normalize(const std::string& path) {
  std::vector<std::string> parts;
  for (const std::string& p : text::Split(path, '/')) {
    if (p.empty() || p == ".") continue;
    if (p == ".." && !parts.empty() && parts.back() != "..")
      parts.pop_back();
    else
      parts.push_back(p);
  }
  return (path.size() && path[0] == '/' ? "/" : "") + text::Join(parts, "/");
}

struct Listing {
  std::vector<std::string> files;
  std::string error;  // the system's reason when the folder could not be read
};

Listing ListFiles(const std::string& folder) {
  Listing l;
  if (files::FaultInjected(files::FileOp::List, folder)) {
    l.error = std::strerror(files::InjectedErrno());
    return l;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    l.error = std::strerror(errno);
    return l;
  }
  while (const dirent* e = ::readdir(dir)) {
    if (e->d_type == DT_DIR) continue;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      if (::stat((folder + "/" + e->d_name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    }
    l.files.emplace_back(e->d_name);
  }
  ::closedir(dir);
  return l;
}

}  // namespace

const char* StatusText(Status status) {
  switch (status) {
    case Status::Found: return "found";
    case Status::CacheOnly: return "only in Cache (convertible)";
    case Status::Missing: break;
  }
  return "missing";
}

std::vector<MapCheck> CheckMaps(const std::string& mapsFolder, const std::vector<std::string>& maps,
                                const PackageFinder& finder) {
  std::vector<MapCheck> checks;
  for (const std::string& map : maps) {
    const PackageDependencies deps = DependenciesOf(mapsFolder + map, finder);
    MapCheck check{map, MissingNames(deps), deps.error};
    if (!check.missing.empty() || !check.error.empty()) checks.push_back(std::move(check));
  }
  return checks;
}

std::string MainIniName(int32_t game) { return GameInfoOf(game).mainIni; }

std::optional<std::string> FindNoCase(const std::string& path) {
  struct stat st {};
  if (path.empty()) return std::nullopt;
  if (::lstat(path.c_str(), &st) == 0) return path;
  std::string at = path[0] == '/' ? "/" : "";
  for (const std::string& part : text::Split(path, '/')) {
    if (part.empty()) continue;
    if (::lstat((at + part).c_str(), &st) == 0) {
      at += part + "/";
      continue;
    }
    DIR* dir = ::opendir(at.empty() ? "." : at.c_str());
    if (!dir) return std::nullopt;
    std::string found;
    while (const dirent* e = ::readdir(dir))
      if (strcasecmp(e->d_name, part.c_str()) == 0) {
        found = e->d_name;
        break;
      }
    ::closedir(dir);
    if (found.empty()) return std::nullopt;
    at += found + "/";
  }
  if (at.size() > 1) at.pop_back();
  return at;
}

PackageFinder::PackageFinder(const GameFolders& folders) {
  std::vector<std::string> entries, music;
  ReadIni(folders, entries, music);
  const std::string system = FindNoCase(folders.gameRoot + "System").value_or(folders.gameRoot + "System");
  auto folderOf = [&](const std::string& dir) {
    return Normalize(!dir.empty() && dir[0] == '/' ? dir : system + "/" + dir);
  };

  for (const std::string& entry : entries) {
    SearchPath p;
    p.entry = entry;
    std::string value = entry;
    std::replace(value.begin(), value.end(), '\\', '/');
    const size_t slash = value.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : value.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? value : value.substr(slash + 1);
    if (pattern.empty() || pattern[0] != '*') {
      p.problem = "it is not a folder followed by *.extension";
    } else {
      p.extension = pattern == "*" || pattern == "*.*" ? "" : pattern.substr(1);
      const std::string wanted = folderOf(dir);
      const auto found = FindNoCase(wanted);
      if (!found) {
        p.problem = "the folder " + wanted + " does not exist";
      } else {
        Listing l = ListFiles(*found);
        if (!l.error.empty()) {
          p.problem = "the folder " + *found + " cannot be read (" + l.error + ")";
        } else {
          p.folder = *found;
          for (const std::string& name : l.files) {
            const std::string ext = text::ExtractFileExt(name);
            if (!p.extension.empty() && !text::SameText(ext, p.extension)) continue;
            const std::string path = p.folder + "/" + name;
            byPackage_.emplace(Lower(name.substr(0, name.size() - ext.size())), path);
            byFileName_.emplace(Lower(name), path);
          }
        }
      }
    }
    if (!p.problem.empty() && !(defaults_ && p.folder.empty() && p.problem.find("does not exist") != std::string::npos))
      problems_.push_back("Paths=" + entry + " was not searched: " + p.problem + ".");
    paths_.push_back(std::move(p));
  }
  for (const std::string& dir : music) {
    const auto found = FindNoCase(folderOf(dir));
    if (!found) {
      if (!musicDefaults_)
        problems_.push_back("MusicPath=" + dir + " was not searched: the folder " + folderOf(dir) + " does not exist.");
      continue;
    }
    Listing l = ListFiles(*found);
    if (!l.error.empty())
      problems_.push_back("MusicPath=" + dir + " was not searched: the folder " + *found + " cannot be read (" +
                          l.error + ").");
    for (const std::string& name : l.files) music_.emplace(Lower(name), *found + "/" + name);
  }
  ReadCache(folders.cacheFolder);
}

void PackageFinder::ReadIni(const GameFolders& folders, std::vector<std::string>& paths,
                            std::vector<std::string>& music) {
  // The native ports keep the player's copy in the per-user folder; it
  // serves when it is there.
  std::vector<std::string> candidates;
  if (!folders.userFolder.empty()) candidates.push_back(folders.userFolder + "System/" + MainIniName(folders.game));
  if (!folders.gameRoot.empty()) candidates.push_back(folders.gameRoot + "System/" + MainIniName(folders.game));
  std::string content;
  for (const std::string& candidate : candidates) {
    const auto found = FindNoCase(candidate);
    if (!found || !files::FileExists(*found)) continue;
    try {
      content = files::ReadWholeFile(*found);
      iniPath_ = *found;
      break;
    } catch (const std::exception& e) {
      problems_.push_back("The game's settings " + *found + " cannot be read (" + e.what() + ").");
    }
  }
  // The engine's own reading: lines end at CR or LF; a key is what comes
  // before the first "="; section and key names ignore case.
  bool inSystem = false;
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find_first_of("\r\n", at);
    if (end == std::string::npos) end = content.size();
    const std::string line = content.substr(at, end - at);
    at = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      inSystem = text::SameText(line.substr(1, line.size() - 2), "Core.System");
      continue;
    }
    const size_t eq = line.find('=');
    if (!inSystem || eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    const std::string key = line.substr(0, eq);
    if (text::SameText(key, "Paths"))
      paths.push_back(value);
    else if (text::SameText(key, "MusicPath"))
      music.push_back(value);
  }
  if (paths.empty()) {
    if (!iniPath_.empty())
      problems_.push_back("The game's settings " + iniPath_ + " name no Paths=; the game's defaults are used.");
    paths = folders.game == 0 ? kUtPaths : kUt2003Paths;
    defaults_ = true;
  }
  if (music.empty() && folders.game != 0) {
    music.push_back("../Music");
    musicDefaults_ = true;
  }
}

void PackageFinder::ReadCache(const std::string& cacheFolder) {
  if (cacheFolder.empty()) return;
  cache::CacheIndex index(cacheFolder);
  index.Abandon();
  if (!index.ReadError().empty())
    problems_.push_back("The Cache index in " + cacheFolder + " cannot be read (" + index.ReadError() + ").");
  if (!index.Found()) return;
  const cache::CacheFolderFiles files(cacheFolder);
  for (const cache::CacheIndex::Entry& e : index.Entries()) {
    if (!e.realName) continue;
    CacheEntry entry{std::string(e.key), std::string(*e.realName), {}};
    if (files.HasCacheFile(entry.key)) entry.file = files.CacheFileOf(entry.key);
    cacheByBase_[Lower(BaseName(entry.realName))].push_back(cache_.size());
    cacheByFile_[Lower(entry.realName)].push_back(cache_.size());
    cache_.push_back(std::move(entry));
  }
}

Dependency PackageFinder::FromCache(const std::string& lowerName, bool wholeName, Dependency d) const {
  const auto& table = wholeName ? cacheByFile_ : cacheByBase_;
  const auto hit = table.find(lowerName);
  if (hit == table.end()) return d;
  std::vector<const CacheEntry*> held, gone;
  for (size_t i : hit->second) (cache_[i].file.empty() ? gone : held).push_back(&cache_[i]);
  if (!held.empty()) {
    d.status = Status::CacheOnly;
    d.where = held[0]->file;
    if (held.size() > 1) {
      d.note = "the Cache holds " + std::to_string(held.size()) + " builds:";
      for (const CacheEntry* e : held) d.note += " " + e->key;
    }
  } else {
    d.note = "Cache.ini names " + gone[0]->realName + " under " + gone[0]->key + ", but its file is gone";
  }
  return d;
}

Dependency PackageFinder::Find(const std::string& package) const {
  Dependency d;
  d.name = package;
  const std::string lower = Lower(package);
  const auto hit = byPackage_.find(lower);
  if (hit != byPackage_.end()) {
    d.status = Status::Found;
    d.where = hit->second;
    return d;
  }
  return FromCache(lower, false, d);
}

Dependency PackageFinder::FindMusic(const std::string& fileName) const {
  Dependency d;
  d.name = fileName;
  d.kinds = {"Music"};
  const std::string lower = Lower(fileName);
  const auto hit = music_.find(lower);
  if (hit != music_.end()) {
    d.status = Status::Found;
    d.where = hit->second;
    return d;
  }
  return FromCache(lower, true, d);
}

std::optional<std::string> PackageFinder::FindFile(const std::string& fileName) const {
  const auto hit = byFileName_.find(Lower(fileName));
  if (hit == byFileName_.end()) return std::nullopt;
  return hit->second;
}

PackageDependencies DependenciesOf(const std::string& path, const PackageFinder& finder) {
  PackageDependencies result;
  result.path = path;
  const auto imports = mapinfo::ReadPackageImportsFile(path, &result.error);
  if (!imports) return result;
  result.guid = imports->guid;
  const std::string own = Lower(BaseName(text::ExtractFileName(path)));
  for (const mapinfo::PackageNeed& need : imports->needs) {
    const std::string lower = Lower(need.name);
    if (lower == own || lower == "mylevel") continue;
    Dependency d = finder.Find(need.name);
    d.kinds = need.kinds;
    result.needs.push_back(std::move(d));
  }
  if (!imports->song.empty()) result.needs.push_back(finder.FindMusic(imports->song));
  return result;
}

void MissingFirst(std::vector<Dependency>& needs) {
  std::stable_sort(needs.begin(), needs.end(),
                   [](const Dependency& a, const Dependency& b) { return a.status < b.status; });
}

std::vector<std::string> MissingNames(const PackageDependencies& deps) {
  std::vector<std::string> names;
  for (const Dependency& d : deps.needs)
    if (d.status == Status::Missing) names.push_back(d.name);
  return names;
}

}  // namespace deps
