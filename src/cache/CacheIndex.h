#pragma once
// The game's cache: the index "Cache.ini" (section "Cache", cache name =
// real file name) and the cache files <name>.uxx / <name>-1.uxx beside it.
//
// The game writes the index as "cache.ini" on some systems and the cache
// files' letter case need not match the keys, so names on disk are found
// without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/FolderFiles.h"
#include "platform/IniFile.h"

namespace cache {

extern const char* const kIndexName;    // "Cache.ini"
extern const char* const kSectionName;  // "Cache"

// The path of the index in the Cache folder, whatever its letter case on
// disk ("Cache.ini" preferred); empty when there is none.
std::string FindIndexFile(const std::string& cacheFolder);
// The same with a listing of the folder taken already.
std::string FindIndexFile(const std::string& cacheFolder, const files::FolderFiles& listing);

// The index, opened once for one operation. Changes stay in memory and
// reach the disk once, at Close() (or when the object goes away), so that
// an operation on thousands of keys does not rewrite the file per key.
class CacheIndex {
 public:
  explicit CacheIndex(const std::string& cacheFolder);
  // The index at the path FindIndexFile gave (when it gave none, where a
  // new one would go).
  CacheIndex(const std::string& cacheFolder, const std::string& indexPath);
  // The index found in a listing of the Cache folder taken already.
  explicit CacheIndex(const files::FolderFiles& cacheFolderListing);
  ~CacheIndex();
  CacheIndex(const CacheIndex&) = delete;
  CacheIndex& operator=(const CacheIndex&) = delete;

  // The index file exists and could be read.
  bool Found() const { return found_; }
  // The system's reason when the index exists but could not be read (it
  // then lists no key and is never written); empty otherwise.
  const std::string& ReadError() const { return ini_.ReadError(); }
  // The keys of section "Cache" in file order.
  std::vector<std::string> Keys() const { return ini_.ReadSection(kSectionName); }
  bool HasKey(const std::string& key) const { return ini_.ValueExists(kSectionName, key); }
  // The real file name of a key; nullopt when the index yields no name for
  // it: the key is missing, its line holds no "=" or its value is empty.
  std::optional<std::string> RealName(const std::string& key) const;
  // Every key in file order with its RealName, in one pass over the index,
  // as views into the index: valid through removals, spoilt by a write.
  struct Entry {
    std::string_view key;
    std::optional<std::string_view> realName;
  };
  std::vector<Entry> Entries() const;

  void RemoveKey(std::string_view key) { ini_.DeleteKey(kSectionName, key); }
  void RemoveKeys(const std::vector<std::string_view>& keys) { ini_.DeleteKeys(kSectionName, keys); }
  void WriteKey(const std::string& key, const std::string& realName) { ini_.WriteString(kSectionName, key, realName); }

  // Writes the changes; throws files::FileError when the file cannot be
  // written (the changes stay pending).
  void Save() { ini_.UpdateFile(); }
  // Writes the changes if it can. A failed write is not reported: the keys
  // it would have removed belong to files that are gone, and the next
  // refresh drops them again.
  void Close();
  // Drops the pending changes: nothing is written.
  void Abandon() { closed_ = true; }

 private:
  bool found_ = false;
  bool closed_ = false;
  ini::IniFile ini_;
};

// One listing of the Cache folder, taken once per operation, to find cache
// files by name without regard to letter case.
class CacheFolderFiles : public files::FolderFiles {
 public:
  explicit CacheFolderFiles(std::string cacheFolder) : files::FolderFiles(std::move(cacheFolder)) {}

  // The cache file of a cache name: <name>.uxx when it exists, otherwise
  // <name>-1.uxx (the path it would have when neither exists).
  std::string CacheFileOf(const std::string& cacheName) const;
  bool HasCacheFile(std::string_view cacheName) const;
  // HasCacheFile of each name, the look-ups overlapped.
  std::vector<bool> HasCacheFiles(const std::vector<std::string_view>& cacheNames) const;
  // The path CacheFileOf gives when that file is in the listing; nullopt
  // when neither file is listed.
  std::optional<std::string> ListedCacheFileOf(const std::string& cacheName) const;
};

// CacheFileOf with a fresh listing of the folder, for a single look-up.
std::string CacheFileOf(const std::string& cacheFolder, const std::string& cacheName);

// The designated folder of a file name's extension, read from the settings
// file at most once per extension during one operation.
class DesignatedFolders {
 public:
  explicit DesignatedFolders(std::string settingsPath) : settingsPath_(std::move(settingsPath)) {}
  const std::string& Of(const std::string& fileName);

 private:
  std::string settingsPath_;
  std::unordered_map<std::string, std::string> byExtension_;
  // The last extension asked for, as given, and its folder: most files of
  // a folder share one.
  std::string lastExtension_;
  const std::string* lastFolder_ = nullptr;
};

}  // namespace cache
