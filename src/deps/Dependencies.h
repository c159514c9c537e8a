#pragma once
// Why a package will not load: each package it needs, looked up the way the
// game looks (the Paths= entries of its main INI, in order, the first match
// winning, letter case ignored; then the Cache by its index), with the
// finding: found (and where), only in the Cache (convertible), or missing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace deps {

enum class Status { Missing, CacheOnly, Found };  // missing sorts first
// "found", "only in Cache (convertible)", "missing"
const char* StatusText(Status status);

struct Dependency {
  std::string name;                // a package, or the music file of an Unreal Tournament 2003 level
  std::vector<std::string> kinds;  // classes of the objects taken: "Texture", "Sound" ... ("Music" for the file)
  Status status = Status::Missing;
  std::string where;  // the file found; the cache file of a CacheOnly one; empty when missing
  std::string note;   // what else the user should know (a Cache entry whose file is gone ...)
};

struct PackageDependencies {
  std::string path;
  std::string guid;  // the package's own build; empty before version 68
  std::vector<Dependency> needs;
  std::string error;  // why the package could not be read; needs is then empty
};

// Where the game is: what the finder needs from the game environment.
struct GameFolders {
  int32_t game = 1;         // 0 Unreal Tournament, else Unreal Tournament 2003
  std::string gameRoot;     // the install folder, with a trailing delimiter
  std::string userFolder;   // the native port's per-user folder (~/.ut2003/ ...); empty: none
  std::string cacheFolder;  // with a trailing delimiter
};

// One search path of the game: a folder and the extension its packages have.
struct SearchPath {
  std::string entry;      // the INI's value, as written ("../Maps/*.ut2")
  std::string folder;     // resolved on disk, letter case matched; empty when it is not there
  std::string extension;  // ".ut2"; empty for "*" (any)
  std::string problem;    // why it was not searched
};

// The game's search paths and Cache index, read once; then each look-up is
// a hash probe. Nothing is written.
class PackageFinder {
 public:
  explicit PackageFinder(const GameFolders& folders);

  // The main INI read ("" when there was none and the game's defaults serve).
  const std::string& IniPath() const { return iniPath_; }
  const std::vector<SearchPath>& Paths() const { return paths_; }
  // Everything that could not be read, one sentence each, for the user.
  const std::vector<std::string>& Problems() const { return problems_; }

  // A package by its name (no extension).
  Dependency Find(const std::string& package) const;
  // A music file by its whole name, in the music folders, then the Cache.
  Dependency FindMusic(const std::string& fileName) const;
  // A package file by its whole name ("Trees.usx") along the search paths.
  std::optional<std::string> FindFile(const std::string& fileName) const;
  // Whether Find or FindMusic would say missing, without saying more:
  // Check Maps asks this of every import of every map.
  bool IsMissing(const std::string& package) const;
  bool IsMusicMissing(const std::string& fileName) const;

 private:
  // Names compare without regard to letter case, as the game's do; the
  // tables are probed with the names as read, never a lower-case copy.
  struct NoCaseHash {
    size_t operator()(const std::string& s) const;
  };
  struct NoCaseEqual {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  template <typename T>
  using NoCaseMap = std::unordered_map<std::string, T, NoCaseHash, NoCaseEqual>;
  // The packages along the search paths, probed for every import of every
  // map: flat arrays, so a probe touches one slot and one name rather than
  // a chain of nodes spread over the heap.
  class PackageIndex {
   public:
    // Adds the name unless it is there already (the first one wins).
    void Add(const std::string& name, std::string file);
    // The file of the name, or null.
    const std::string* Find(const std::string& name) const;

   private:
    struct Slot {
      uint64_t hash = 0;
      uint32_t at = 0, length = 0;  // the name in names_
      size_t file = SIZE_MAX;       // SIZE_MAX: empty
    };
    std::vector<Slot> slots_;  // a power of two, at most half full
    std::string names_;
    std::vector<std::string> files_;
  };

  struct CacheEntry {
    std::string key, realName;
    std::string file;  // the cache file; empty when it is gone
  };
  void ReadIni(const GameFolders& folders, std::vector<std::string>& paths, std::vector<std::string>& music);
  void ReadCache(const std::string& cacheFolder);
  Dependency FromCache(const std::string& name, bool wholeName, Dependency d) const;
  bool InCache(const std::string& name, bool wholeName) const;

  std::string iniPath_;
  bool defaults_ = false, musicDefaults_ = false;  // the game's own search paths: a folder it lacks is no problem
  std::vector<SearchPath> paths_;
  std::vector<std::string> problems_;
  PackageIndex byPackage_;             // name -> first file
  NoCaseMap<std::string> byFileName_;  // file name -> first file
  NoCaseMap<std::string> music_;       // file name -> first file
  std::vector<CacheEntry> cache_;
  std::string cacheFolder_;
  NoCaseMap<std::vector<size_t>> cacheByBase_, cacheByFile_;  // name, file name -> entries
};

// What the package at `path` needs, each looked up. The package's own name
// and the level's own objects ("myLevel") are not needs.
PackageDependencies DependenciesOf(const std::string& path, const PackageFinder& finder);
// Missing ones first, then those only in the Cache, then found; import
// order kept within each.
void MissingFirst(std::vector<Dependency>& needs);
// The names of the needs that are missing.
std::vector<std::string> MissingNames(const PackageDependencies& deps);
// The same names for the package at `path` without the rest of what
// DependenciesOf says; nullopt with the reason in `error` when the package
// cannot be read. What Check Maps asks of each map.
std::optional<std::vector<std::string>> MissingNeedsOf(const std::string& path, const PackageFinder& finder,
                                                       std::string* error);

// Check Maps: of the named maps of a folder, those with a missing package
// (their names in import order) or that could not be read (the reason), in
// the order given.
struct MapCheck {
  std::string map;
  std::vector<std::string> missing;
  std::string error;
};
std::vector<MapCheck> CheckMaps(const std::string& mapsFolder, const std::vector<std::string>& maps,
                                const PackageFinder& finder);

// The main INI's name for a game: "UT2003.ini", "UnrealTournament.ini".
std::string MainIniName(int32_t game);
// The path of a file or folder with each part matched on disk without
// regard to letter case (an exact spelling preferred); nullopt when some
// part is not there.
std::optional<std::string> FindNoCase(const std::string& path);

}  // namespace deps
