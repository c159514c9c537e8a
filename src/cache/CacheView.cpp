#include "cache/CacheView.h"

#include "cache/CacheIndex.h"

namespace cache {

CacheViewContents ReadCacheView(const std::string& cacheFolder, const std::string& settingsPath) {
  CacheViewContents view;
  if (FindIndexFile(cacheFolder).empty()) return view;

  CacheIndex index(cacheFolder);
  if (!index.ReadError().empty()) {
    view.state = CacheViewContents::State::Unreadable;
    view.readError = index.ReadError();
    return view;
  }
  std::vector<std::string> keys = index.Keys();
  view.keyCount = static_cast<int>(keys.size());
  if (keys.empty()) {
    view.state = CacheViewContents::State::NoEntries;
    return view;
  }
  view.state = CacheViewContents::State::Listed;

  CacheFolderFiles folder(cacheFolder);
  DesignatedFolders designated(settingsPath);
  view.rows.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    if (!folder.HasCacheFile(key)) {
      index.RemoveKey(key);
      continue;
    }
    CacheViewRow row;
    row.cacheName = key;
    // The line number counts the section header as line 1.
    row.realName = index.RealName(key).value_or("Error Reading File Line " + std::to_string(i + 2));
    row.folder = designated.Of(row.realName);
    view.rows.push_back(std::move(row));
  }
  index.Close();
  return view;
}

}  // namespace cache
