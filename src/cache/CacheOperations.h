#pragma once
// The operations on the game's cache: converting cache files into normally
// named files in the game's folders, deleting them, and the two clean-ups.
//
// Each opens the index once, changes it in memory and writes it once at its
// end, and returns what it did (CacheRun). The caller refreshes the view.
// Nothing outside the Cache folder and the game's designated folders is
// written or deleted: names from the index and from the folder listing are
// used only when they are bare file names.
#include <optional>
#include <string>
#include <vector>

namespace cache {

struct CachePlaces {
  std::string cacheFolder;   // with a trailing delimiter
  std::string gameRoot;      // with a trailing delimiter
  std::string settingsPath;  // where the designated folders are read
};

// What one operation did, and what it met on the way.
struct CacheRun {
  int handled = 0;                    // the items that succeeded
  std::vector<std::string> refusals;  // a message for each item refused by its designated folder
  std::vector<std::string> builds;    // ConvertCacheFiles: the other builds of a package it met
  // When the index cannot be written at the end (a full disk), the files
  // stay handled and this holds the system's reason: the index then still
  // names files that are gone.
  std::string indexError;
};

// Work list items are the Cache folder followed by a cache name; an item's
// cache name is its file-name part.

// Moves (cacheRemove) or copies each entry's cache file to its destination,
// game root + designated folder + "/" + real file name. An existing
// destination fails the item unless cacheOverwrite, which replaces it
// atomically (a failed transfer leaves the old file). Missing folders are not
// created. A key no longer in the index, or whose real name is not a bare
// file name, fails. With cacheRemove, a converted key leaves the index. A
// designated folder that leads outside the game folder fails the item, and
// the run's `refusals` get the message. Its `builds` get a line for each
// destination that holds another build (GUID) of the package than the cache
// file, and for each real name the index holds under several GUIDs: which
// one the game uses decides whether a server lets the player join.
//
// Each operation first removes what a killed one left in the folders it
// writes (the Cache folder, and each destination folder before its first
// file): the temporary files of ended processes.
CacheRun ConvertCacheFiles(const std::vector<std::string>& workList, const CachePlaces& places, bool cacheRemove,
                           bool cacheOverwrite);

// Deletes each entry's cache file and, when that worked, its key.
CacheRun DeleteCacheFiles(const std::vector<std::string>& workList, const std::string& cacheFolder);

// Deletes the cache file (and key) of each entry whose destination already
// exists (refusals as for ConvertCacheFiles).
CacheRun RemoveConvertedCacheFiles(const std::vector<std::string>& workList, const CachePlaces& places);

// Deletes every listed file of the Cache folder that belongs to no key of the
// index: a name is kept when its base (StripExtension), whole or cut at its
// first dash, is a key. "Cache.ini" (any case) is dropped from the list
// first. Without an index nothing is deleted and the result is nullopt:
// with no key known, every download would look partial. An index that is
// there but cannot be read throws files::FileError with the system's reason.
std::optional<int> RemovePartialDownloads(std::vector<std::string>& fileNames, const std::string& cacheFolder);

// The name without the part from its last "." on.
std::string StripExtension(const std::string& name);
// The part of the name before its first "-".
std::string CutAtDash(const std::string& name);

}  // namespace cache
