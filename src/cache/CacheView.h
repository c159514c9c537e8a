#pragma once
// Reading the cache index for the Cache view: one row per entry whose cache
// file exists; entries whose file is gone are dropped from the index.
#include <string>
#include <vector>

namespace cache {

struct CacheViewRow {
  std::string cacheName;  // the key
  std::string realName;   // its value, or "Error Reading File Line <n>"
  std::string folder;     // the designated folder of the real name's extension
};

struct CacheViewContents {
  enum class State {
    NoIndex,     // no "Cache.ini" in the Cache folder
    Unreadable,  // it is there but cannot be read: readError says why
    NoEntries,   // no section "Cache", or one without keys
    Listed,      // rows hold the entries that have a cache file (maybe none)
  } state = State::NoIndex;
  int keyCount = 0;  // keys in the index before the refresh
  std::string readError;
  // Keys without a cache file that could not be dropped from the index (it
  // could not be written: writeError says why). They are not listed, but
  // the index still names them.
  int staleKeys = 0;
  std::string writeError;
  std::vector<CacheViewRow> rows;
};

// Reads the index once, drops the keys without a cache file and writes the
// index once.
CacheViewContents ReadCacheView(const std::string& cacheFolder, const std::string& settingsPath);

}  // namespace cache
