#include "cache/CacheIndex.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"

namespace cache {

const char* const kIndexName = "Cache.ini";
const char* const kSectionName = "Cache";

std::string FindIndexFile(const std::string& cacheFolder) {
  // An empty folder would make the path relative to wherever we run.
  if (cacheFolder.empty()) return {};
  std::string exact = cacheFolder + kIndexName;
  if (files::FileExists(exact)) return exact;
  return FindIndexFile(cacheFolder, CacheFolderFiles(cacheFolder));
}

std::string FindIndexFile(const std::string& cacheFolder, const files::FolderFiles& listing) {
  if (cacheFolder.empty()) return {};
  // The listing prefers the exact spelling where both are there.
  return listing.Find(kIndexName).value_or(std::string());
}

CacheIndex::CacheIndex(const std::string& cacheFolder) : CacheIndex(cacheFolder, FindIndexFile(cacheFolder)) {}

CacheIndex::CacheIndex(const files::FolderFiles& cacheFolderListing)
    : CacheIndex(cacheFolderListing.Folder(), FindIndexFile(cacheFolderListing.Folder(), cacheFolderListing)) {}

CacheIndex::CacheIndex(const std::string& cacheFolder, const std::string& indexPath)
    : ini_(indexPath.empty() ? cacheFolder + kIndexName : indexPath) {
  found_ = !cacheFolder.empty() && ini_.FileExisted();
}

CacheIndex::~CacheIndex() { Close(); }

std::optional<std::string> CacheIndex::RealName(const std::string& key) const {
  std::string value = ini_.ReadString(kSectionName, key, {});
  if (value.empty()) return std::nullopt;
  return value;
}

std::vector<CacheIndex::Entry> CacheIndex::Entries() const {
  std::vector<Entry> entries;
  std::vector<ini::IniFile::KeyValueView> keys = ini_.ReadSectionViews(kSectionName);
  entries.reserve(keys.size());
  for (const auto& kv : keys) {
    Entry entry{kv.name, kv.value};
    if (entry.realName && entry.realName->empty()) entry.realName.reset();
    entries.push_back(entry);
  }
  return entries;
}

void CacheIndex::Close() {
  if (closed_) return;
  closed_ = true;
  try {
    ini_.UpdateFile();
  } catch (const files::FileError&) {
  }
}

std::string CacheFolderFiles::CacheFileOf(const std::string& cacheName) const {
  if (auto listed = ListedCacheFileOf(cacheName)) return *listed;
  return Folder() + cacheName + "-1.uxx";
}

std::optional<std::string> CacheFolderFiles::ListedCacheFileOf(const std::string& cacheName) const {
  if (auto plain = Find(cacheName + ".uxx")) return plain;
  return Find(cacheName + "-1.uxx");
}

namespace {

const std::string_view kCacheFileEndings[] = {".uxx", "-1.uxx"};

// <name><ending>, put together on the stack when it fits (it always does
// for the game's own names).
class CacheFileName {
 public:
  std::string_view Of(std::string_view name, std::string_view ending) {
    if (name.size() + ending.size() > sizeof buffer_) return spill_.assign(name).append(ending);
    name.copy(buffer_, name.size());
    ending.copy(buffer_ + name.size(), ending.size());
    return std::string_view(buffer_, name.size() + ending.size());
  }

 private:
  char buffer_[256];
  std::string spill_;
};

}  // namespace

bool CacheFolderFiles::HasCacheFile(std::string_view cacheName) const {
  // Only whether one exists: no path is made.
  CacheFileName name;
  for (std::string_view ending : kCacheFileEndings)
    if (Has(name.Of(cacheName, ending))) return true;
  return false;
}

std::vector<bool> CacheFolderFiles::HasCacheFiles(const std::vector<std::string_view>& cacheNames) const {
  // A listing of thousands of files does not fit the processor's caches, so
  // each look-up would wait for memory in turn: the hashes are taken first,
  // and while one name is looked up, the slot of a name further ahead and
  // the listed name of one nearer are loaded.
  constexpr size_t kAhead = 16;
  std::vector<bool> found(cacheNames.size(), false);
  std::vector<uint32_t> pending(cacheNames.size()), missing, hashes;
  for (size_t i = 0; i < pending.size(); ++i) pending[i] = static_cast<uint32_t>(i);
  CacheFileName name;
  for (std::string_view ending : kCacheFileEndings) {
    hashes.resize(pending.size());
    for (size_t k = 0; k < pending.size(); ++k) hashes[k] = nocase::Hash(name.Of(cacheNames[pending[k]], ending));
    missing.clear();
    for (size_t k = 0; k < pending.size(); ++k) {
      if (k + kAhead < pending.size()) Prefetch(hashes[k + kAhead]);
      if (k + kAhead / 2 < pending.size()) PrefetchName(hashes[k + kAhead / 2]);
      if (Has(name.Of(cacheNames[pending[k]], ending), hashes[k]))
        found[pending[k]] = true;
      else
        missing.push_back(pending[k]);
    }
    pending.swap(missing);
  }
  return found;
}

std::string CacheFileOf(const std::string& cacheFolder, const std::string& cacheName) {
  return CacheFolderFiles(cacheFolder).CacheFileOf(cacheName);
}

const std::string& DesignatedFolders::Of(const std::string& fileName) {
  std::string extension = text::ExtractFileExt(fileName);
  if (lastFolder_ && extension == lastExtension_) return *lastFolder_;
  std::string key = text::AsciiLower(extension);
  auto it = byExtension_.find(key);
  if (it == byExtension_.end()) it = byExtension_.emplace(key, DesignatedFolder(settingsPath_, extension)).first;
  lastExtension_ = std::move(extension);
  lastFolder_ = &it->second;  // nodes of the map stay where they are
  return it->second;
}

}  // namespace cache
