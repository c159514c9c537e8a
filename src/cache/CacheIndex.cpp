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
  if (auto found = CacheFolderFiles(cacheFolder).Find(kIndexName)) return *found;
  return {};
}

CacheIndex::CacheIndex(const std::string& cacheFolder)
    : ini_([&] {
        std::string path = FindIndexFile(cacheFolder);
        return path.empty() ? cacheFolder + kIndexName : path;
      }()) {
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

bool CacheFolderFiles::HasCacheFile(std::string_view cacheName) const {
  // Only whether one exists: no path is made, and a usual name is put
  // together on the stack.
  static const std::string_view kPlain = ".uxx", kNumbered = "-1.uxx";
  char buffer[256];
  if (cacheName.size() + kNumbered.size() > sizeof buffer) {
    const std::string name(cacheName);
    return Has(name + std::string(kPlain)) || Has(name + std::string(kNumbered));
  }
  cacheName.copy(buffer, cacheName.size());
  auto with = [&](std::string_view suffix) {
    suffix.copy(buffer + cacheName.size(), suffix.size());
    return std::string_view(buffer, cacheName.size() + suffix.size());
  };
  return Has(with(kPlain)) || Has(with(kNumbered));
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
