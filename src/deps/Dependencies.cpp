/*
 * Answers which packages a package needs and where the game would find each one. The constructor
 * reads the game's main INI (or built-in defaults), resolves each Paths= and MusicPath= folder on
 * disk without regard to letter case, and lists them once into tables where the first file found
 * for a name wins. It then reads the Cache index into two tables of entries by base name and by
 * whole file name. Look-ups try the search-path tables first and the Cache second, and
 * DependenciesOf, MissingNeedsOf and CheckMaps feed each import of a package through them.
 */
#include "deps/Dependencies.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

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
// Used when the game is not 0 and the INI names no Paths=.
const std::vector<std::string> kUt2003Paths = {"../System/*.u",       "../Maps/*.ut2",  "../Textures/*.utx",
                                               "../Sounds/*.uax",     "../Music/*.umx", "../StaticMeshes/*.usx",
                                               "../Animations/*.ukx", "../Saves/*.uvx"};

// Folds ASCII letters only; any other byte, including non-ASCII ones, compares as it is.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Equal bytes pass before any folding, so only differing bytes are folded.
bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// Removes whatever text::ExtractFileExt returns from the end: "Trees.usx" gives "Trees".
std::string BaseName(const std::string& fileName) {
  const std::string ext = text::ExtractFileExt(fileName);
  return fileName.substr(0, fileName.size() - ext.size());
}

// Folds "." and ".." of a path as text: the game's INI names folders
// relative to its System folder ("../Maps").
std::string Normalize(const std::string& path) {
  // "/g/System/../Maps" gives "/g/Maps"; a ".." with nothing to drop, or after another "..", is
  // kept, so "../../x" stays as it is.
  std::vector<std::string> parts;
  for (const std::string& p : text::Split(path, '/')) {
    if (p.empty() || p == ".") continue;
    if (p == ".." && !parts.empty() && parts.back() != "..")
      parts.pop_back();
    else
      parts.push_back(p);
  }
  // Split drops the leading slash, so an absolute path gets it back here.
  return (path.size() && path[0] == '/' ? "/" : "") + text::Join(parts, "/");
}

struct Listing {
  std::vector<std::string> files;
  std::string error;  // the system's reason when the folder could not be read
};

Listing ListFiles(const std::string& folder) {
  Listing l;
  // A fault injected for listing reports its errno just as a failed opendir would.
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
    // Folders are skipped by their directory-entry type alone when the file system gives one.
    if (e->d_type == DT_DIR) continue;
    // For an unknown type or a link, stat follows the link: entries that are folders, or that
    // cannot be stat'ed (a dangling link), are left out.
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

size_t PackageFinder::NoCaseHash::operator()(const std::string& s) const {
  // Hashing the folded bytes gives names differing only in case the same hash, as NoCaseEqual
  // requires.
  uint64_t h = 14695981039346656037ull;  // FNV-1a over the lower-case bytes
  for (const char c : s) h = (h ^ static_cast<unsigned char>(Fold(c))) * 1099511628211ull;
  return static_cast<size_t>(h);
}

bool PackageFinder::NoCaseEqual::operator()(const std::string& a, const std::string& b) const {
  return SameAscii(a, b);
}

void PackageFinder::PackageIndex::Add(const std::string& name, std::string file) {
  // A name already present, in any letter case, is ignored, so the first file added wins.
  if (Find(name)) return;
  // Grows before the table would pass half full: with 64 slots the 33rd name makes (32+1)*2 = 66 >
  // 64, so the table doubles to 128.
  if ((files_.size() + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    // Sizes start at 64 and double, so slots_.size() - 1 is always a mask of low bits.
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    // Rehashing uses each slot's stored hash, so names are not hashed again.
    for (const Slot& s : old) {
      if (s.file == SIZE_MAX) continue;
      size_t at = s.hash & (slots_.size() - 1);
      while (slots_[at].file != SIZE_MAX) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = s;
    }
  }
  const uint64_t hash = NoCaseHash()(name);
  size_t at = hash & (slots_.size() - 1);
  while (slots_[at].file != SIZE_MAX) at = (at + 1) & (slots_.size() - 1);
  // The name goes into names_ as an offset and length; files_.size() is the index the file will
  // take.
  slots_[at] = {hash, static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size()), files_.size()};
  names_ += name;
  files_.push_back(std::move(file));
}

const std::string* PackageFinder::PackageIndex::Find(const std::string& name) const {
  // No slots means nothing was added yet; the mask below would be invalid.
  if (slots_.empty()) return nullptr;
  const uint64_t hash = NoCaseHash()(name);
  // Linear probing stops at the first empty slot, which always exists since the table stays at
  // most half full.
  for (size_t at = hash & (slots_.size() - 1); slots_[at].file != SIZE_MAX; at = (at + 1) & (slots_.size() - 1)) {
    const Slot& s = slots_[at];
    // Hash and length are compared before the text, so most non-matching slots cost no string
    // comparison.
    if (s.hash == hash && s.length == name.size() && SameAscii(name, std::string_view(names_).substr(s.at, s.length)))
      return &files_[s.file];
  }
  return nullptr;
}

const char* StatusText(Status status) {
  switch (status) {
    case Status::Found: return "found";
    case Status::CacheOnly: return "only in Cache (convertible)";
    // Missing breaks out to the shared return below, which also covers any other value.
    case Status::Missing: break;
  }
  return "missing";
}

std::vector<MapCheck> CheckMaps(const std::string& mapsFolder, const std::vector<std::string>& maps,
                                const PackageFinder& finder) {
  std::vector<MapCheck> checks;
  // path is reused as a buffer: cut back to the folder, then the map name is appended, so
  // mapsFolder must end with its delimiter.
  std::string path = mapsFolder;
  for (const std::string& map : maps) {
    path.resize(mapsFolder.size());
    path += map;
    MapCheck check{map, {}, {}};
    if (auto missing = MissingNeedsOf(path, finder, &check.error)) check.missing = std::move(*missing);
    // Maps that read fine and need nothing missing are left out of the result.
    if (!check.missing.empty() || !check.error.empty()) checks.push_back(std::move(check));
  }
  return checks;
}

std::string MainIniName(int32_t game) { return GameInfoOf(game).mainIni; }

std::optional<std::string> FindNoCase(const std::string& path) {
  struct stat st {};
  if (path.empty()) return std::nullopt;
  // An exact spelling that exists (by lstat, so a link itself counts) is taken as is.
  if (::lstat(path.c_str(), &st) == 0) return path;
  // at keeps a trailing slash after each matched part; a relative path starts empty and is listed
  // as ".".
  std::string at = path[0] == '/' ? "/" : "";
  for (const std::string& part : text::Split(path, '/')) {
    if (part.empty()) continue;
    // Each part's exact spelling is still preferred over a directory scan.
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
  // Drops the last trailing slash but keeps "/" alone.
  if (at.size() > 1) at.pop_back();
  return at;
}

PackageFinder::PackageFinder(const GameFolders& folders) {
  std::vector<std::string> entries, music;
  // ReadIni must come first: it fills entries and music and sets defaults_ and musicDefaults_,
  // which decide below which problems are reported.
  ReadIni(folders, entries, music);
  // Falls back to the literal spelling when no System folder matches, so relative entries still
  // get a path to report.
  const std::string system = FindNoCase(folders.gameRoot + "System").value_or(folders.gameRoot + "System");
  auto folderOf = [&](const std::string& dir) {
    // Absolute folders are kept; others are taken relative to System, so "../Maps" becomes the
    // Maps folder beside it.
    return Normalize(!dir.empty() && dir[0] == '/' ? dir : system + "/" + dir);
  };

  for (const std::string& entry : entries) {
    SearchPath p;
    p.entry = entry;
    std::string value = entry;
    // Windows-style entries such as "..\Maps\*.unr" are read with forward slashes.
    std::replace(value.begin(), value.end(), '\\', '/');
    const size_t slash = value.rfind('/');
    // An entry with no slash names files inside System itself.
    const std::string dir = slash == std::string::npos ? "." : value.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? value : value.substr(slash + 1);
    if (pattern.empty() || pattern[0] != '*') {
      p.problem = "it is not a folder followed by *.extension";
    } else {
      // "*.ut2" gives ".ut2"; "*" and "*.*" take any extension.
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
            // Entries are walked in INI order and Add keeps the first, so an earlier search path
            // wins a name; byFileName_.emplace likewise never replaces.
            byPackage_.Add(name.substr(0, name.size() - ext.size()), path);
            byFileName_.emplace(name, path);
          }
        }
      }
    }
    // With the game's own defaults a folder that does not exist is not reported, since a default
    // folder may be absent; read errors and malformed entries still are.
    if (!p.problem.empty() && !(defaults_ && p.folder.empty() && p.problem.find("does not exist") != std::string::npos))
      problems_.push_back("Paths=" + entry + " was not searched: " + p.problem + ".");
    paths_.push_back(std::move(p));
  }
  for (const std::string& dir : music) {
    const auto found = FindNoCase(folderOf(dir));
    if (!found) {
      // A default music folder that is absent is not reported.
      if (!musicDefaults_)
        problems_.push_back("MusicPath=" + dir + " was not searched: the folder " + folderOf(dir) + " does not exist.");
      continue;
    }
    Listing l = ListFiles(*found);
    // After a read error the listing is empty, so the loop below adds nothing.
    if (!l.error.empty())
      problems_.push_back("MusicPath=" + dir + " was not searched: the folder " + *found + " cannot be read (" +
                          l.error + ").");
    for (const std::string& name : l.files) music_.emplace(name, *found + "/" + name);
  }
  // The Cache is read last and only consulted after the search paths.
  ReadCache(folders.cacheFolder);
}

void PackageFinder::ReadIni(const GameFolders& folders, std::vector<std::string>& paths,
                            std::vector<std::string>& music) {
  // The native ports keep the player's copy in the per-user folder; it
  // serves when it is there.
  std::vector<std::string> candidates;
  // The per-user copy is tried before the install's, so when both exist the player's one is read.
  if (!folders.userFolder.empty()) candidates.push_back(folders.userFolder + "System/" + MainIniName(folders.game));
  if (!folders.gameRoot.empty()) candidates.push_back(folders.gameRoot + "System/" + MainIniName(folders.game));
  std::string content;
  for (const std::string& candidate : candidates) {
    const auto found = FindNoCase(candidate);
    // FileExists skips a folder that happens to carry the INI's name.
    if (!found || !files::FileExists(*found)) continue;
    try {
      content = files::ReadWholeFile(*found);
      iniPath_ = *found;
      break;
    } catch (const std::exception& e) {
      // An unreadable candidate is recorded and the next one is tried.
      problems_.push_back("The game's settings " + *found + " cannot be read (" + e.what() + ").");
    }
  }
  // The engine's own reading: lines end at CR or LF; a key is what comes
  // before the first "="; section and key names ignore case.
  bool inSystem = false;
  size_t at = 0;
  while (at < content.size()) {
    // A CR LF pair gives an empty line between them, which has no "=" and is skipped.
    size_t end = content.find_first_of("\r\n", at);
    if (end == std::string::npos) end = content.size();
    const std::string line = content.substr(at, end - at);
    at = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // Only keys inside [Core.System] count; a later section header ends it.
      inSystem = text::SameText(line.substr(1, line.size() - 2), "Core.System");
      continue;
    }
    const size_t eq = line.find('=');
    if (!inSystem || eq == std::string::npos) continue;
    // Everything after the first "=" is the value, so "=" may appear inside it; the key is taken
    // untrimmed.
    std::string value = line.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    const std::string key = line.substr(0, eq);
    // Repeated Paths= and MusicPath= keys accumulate in file order, which is the search order.
    if (text::SameText(key, "Paths"))
      paths.push_back(value);
    else if (text::SameText(key, "MusicPath"))
      music.push_back(value);
  }
  if (paths.empty()) {
    if (!iniPath_.empty())
      problems_.push_back("The game's settings " + iniPath_ + " name no Paths=; the game's defaults are used.");
    // Game 0 takes kUtPaths, every other game kUt2003Paths.
    paths = folders.game == 0 ? kUtPaths : kUt2003Paths;
    defaults_ = true;
  }
  // Game 0 gets no default music folder; only a MusicPath= from its INI adds one.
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
  // An index that was not found adds nothing; a read error was reported above either way.
  if (!index.Found()) return;
  const cache::CacheFolderFiles files(cacheFolder);
  for (const cache::CacheIndex::Entry& e : index.Entries()) {
    // Entries without a real name cannot be matched to an import and are skipped.
    if (!e.realName) continue;
    CacheEntry entry{std::string(e.key), std::string(*e.realName), {}};
    if (files.HasCacheFile(entry.key)) entry.file = files.CacheFileOf(entry.key);
    // Several entries may share a name (several builds), so both tables map a name to a list of
    // positions in cache_.
    cacheByBase_[BaseName(entry.realName)].push_back(cache_.size());
    cacheByFile_[entry.realName].push_back(cache_.size());
    cache_.push_back(std::move(entry));
  }
}

bool PackageFinder::InCache(const std::string& name, bool wholeName) const {
  const auto& table = wholeName ? cacheByFile_ : cacheByBase_;
  const auto hit = table.find(name);
  // An entry counts only while its cache file is still there.
  return hit != table.end() &&
         std::any_of(hit->second.begin(), hit->second.end(), [&](size_t i) { return !cache_[i].file.empty(); });
}

bool PackageFinder::IsMissing(const std::string& package) const {
  // A package is missing only when neither the search paths nor a Cache entry with its file has
  // it.
  return !byPackage_.Find(package) && !InCache(package, false);
}

bool PackageFinder::IsMusicMissing(const std::string& fileName) const {
  return music_.find(fileName) == music_.end() && !InCache(fileName, true);
}

Dependency PackageFinder::FromCache(const std::string& name, bool wholeName, Dependency d) const {
  const auto& table = wholeName ? cacheByFile_ : cacheByBase_;
  const auto hit = table.find(name);
  // Not in the Cache either: d comes back unchanged, still Missing.
  if (hit == table.end()) return d;
  std::vector<const CacheEntry*> held, gone;
  // A name in the tables has at least one entry, so when held is empty gone is not.
  for (size_t i : hit->second) (cache_[i].file.empty() ? gone : held).push_back(&cache_[i]);
  if (!held.empty()) {
    d.status = Status::CacheOnly;
    // The first held entry in index order supplies the file; with more than one, the note lists
    // every key.
    d.where = held[0]->file;
    if (held.size() > 1) {
      d.note = "the Cache holds " + std::to_string(held.size()) + " builds:";
      for (const CacheEntry* e : held) d.note += " " + e->key;
    }
  } else {
    // Only gone entries: the status stays Missing and the note names the first of them.
    d.note = "Cache.ini names " + gone[0]->realName + " under " + gone[0]->key + ", but its file is gone";
  }
  return d;
}

Dependency PackageFinder::Find(const std::string& package) const {
  Dependency d;
  d.name = package;
  if (const std::string* file = byPackage_.Find(package)) {
    d.status = Status::Found;
    d.where = *file;
    return d;
  }
  // Packages are looked up in the Cache by base name, while music files are looked up by whole
  // file name.
  return FromCache(package, false, d);
}

Dependency PackageFinder::FindMusic(const std::string& fileName) const {
  Dependency d;
  d.name = fileName;
  // The song is a file name with its extension, so it is looked up in the music tables, not the
  // package index.
  d.kinds = {"Music"};
  const auto hit = music_.find(fileName);
  if (hit != music_.end()) {
    d.status = Status::Found;
    d.where = hit->second;
    return d;
  }
  return FromCache(fileName, true, d);
}

std::optional<std::string> PackageFinder::FindFile(const std::string& fileName) const {
  const auto hit = byFileName_.find(fileName);
  if (hit == byFileName_.end()) return std::nullopt;
  return hit->second;
}

namespace {

// The package's own name and the level's own objects are no needs.
bool IsOwn(const std::string& name, const std::string& path) {
  const std::string file = text::ExtractFileName(path);
  // "DM-Foo.ut2" gives "DM-Foo", which a level may import under its own name.
  const std::string own = file.substr(0, file.size() - text::ExtractFileExt(file).size());
  return text::SameText(name, own) || text::SameText(name, "myLevel");
}

}  // namespace

std::optional<std::vector<std::string>> MissingNeedsOf(const std::string& path, const PackageFinder& finder,
                                                       std::string* error) {
  const auto imports = mapinfo::ReadPackageImportsFile(path);
  if (!imports) {
    if (error) *error = imports.Reason();
    return std::nullopt;
  }
  std::vector<std::string> missing;
  // Each need is checked against the finder first, then dropped if it is the package's own name or
  // "myLevel".
  for (const mapinfo::PackageNeed& need : imports->needs)
    if (finder.IsMissing(need.name) && !IsOwn(need.name, path)) missing.push_back(need.name);
  // The song is checked by whole file name, after the package needs.
  if (!imports->song.empty() && finder.IsMusicMissing(imports->song)) missing.push_back(imports->song);
  return missing;
}

PackageDependencies DependenciesOf(const std::string& path, const PackageFinder& finder) {
  PackageDependencies result;
  result.path = path;
  const auto imports = mapinfo::ReadPackageImportsFile(path);
  if (!imports) {
    result.error = imports.Reason();
    return result;
  }
  result.guid = imports->guid;
  for (const mapinfo::PackageNeed& need : imports->needs) {
    // A package's own name and "myLevel" are left out before any lookup.
    if (IsOwn(need.name, path)) continue;
    Dependency d = finder.Find(need.name);
    // The kinds come from the import, replacing whatever Find left empty.
    d.kinds = need.kinds;
    result.needs.push_back(std::move(d));
  }
  if (!imports->song.empty()) result.needs.push_back(finder.FindMusic(imports->song));
  return result;
}

void MissingFirst(std::vector<Dependency>& needs) {
  // The stable sort keeps import order within each status; Status declares Missing, CacheOnly,
  // Found in that order.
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
