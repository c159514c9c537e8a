#include "cache/CacheView.h"

#include "cache/CacheIndex.h"

namespace cache {

CacheViewContents ReadCacheView(const std::string& cacheFolder, const std::string& settingsPath) {
  CacheViewContents view;
  if (cacheFolder.empty()) return view;
  // One listing serves both the index's name (it may be in any case) and
  // the cache files.
  CacheFolderFiles folder(cacheFolder);
  const std::string indexPath = FindIndexFile(cacheFolder, folder);
  if (indexPath.empty()) return view;

  CacheIndex index(cacheFolder, indexPath);
  if (!index.ReadError().empty()) {
    view.state = CacheViewContents::State::Unreadable;
    view.readError = index.ReadError();
    return view;
  }
  std::vector<CacheIndex::Entry> entries = index.Entries();
  view.keyCount = static_cast<int>(entries.size());
  if (entries.empty()) {
    view.state = CacheViewContents::State::NoEntries;
    return view;
  }
  view.state = CacheViewContents::State::Listed;

  DesignatedFolders designated(settingsPath);
  std::vector<std::string_view> keys(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) keys[i] = entries[i].key;
  const std::vector<bool> hasFile = folder.HasCacheFiles(keys);
  view.rows.reserve(entries.size());
  std::vector<std::string_view> gone;
  for (size_t i = 0; i < entries.size(); ++i) {
    const CacheIndex::Entry& entry = entries[i];
    if (!hasFile[i]) {
      gone.push_back(entry.key);
      continue;
    }
    CacheViewRow row;
    // A repeated key shows the value of its first line each time, as a
    // look-up by key gives it. The line number counts the section header
    // as line 1.
    row.realName = entry.realName ? std::string(*entry.realName) : "Error Reading File Line " + std::to_string(i + 2);
    row.cacheName = std::string(entry.key);
    row.folder = designated.Of(row.realName);
    view.rows.push_back(std::move(row));
  }
  // In file order, as one removal at a time would take them; the views
  // stay valid through removals.
  index.RemoveKeys(gone);
  if (!gone.empty()) {
    try {
      index.Save();
    } catch (const std::exception& e) {
      view.staleKeys = static_cast<int>(gone.size());
      view.writeError = e.what();
    }
  }
  index.Abandon();
  return view;
}

}  // namespace cache
