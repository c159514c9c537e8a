#pragma once
// Editing one entry of the cache index: another cache name (the cache file
// follows it) and another real file name.
#include <string>

namespace cache {

// A name typed for a cache entry must stay a plain file name in the Cache
// folder and a plain INI key: no path, no "=", no line break, no blanks
// around it and no "[" or ";" in front.
bool IsValidCacheName(const std::string& name);
// A typed real file name must be a plain file name (it is where the entry
// will be converted to) and fit on its index line.
bool IsValidRealName(const std::string& name);

enum class EditResult {
  Saved,         // file renamed (or name unchanged), index entry rewritten
  NotInIndex,    // the old key has left the index: nothing changed
  RenameFailed,  // no cache file, or the new name is taken: nothing changed
};

// Renames the cache file of `oldName` to `newName` keeping its form
// (<name>.uxx or <name>-1.uxx), then replaces the key `oldName` by
// `newName` = `realName` at the end of section "Cache". An unchanged name
// keeps its file. When the index cannot be written the file gets its old
// name back and files::FileError is thrown.
EditResult SaveCacheEntry(const std::string& cacheFolder, const std::string& oldName, const std::string& newName,
                          const std::string& realName);

}  // namespace cache
