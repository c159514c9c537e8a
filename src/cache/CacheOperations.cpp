#include "cache/CacheOperations.h"

#include <map>
#include <set>

#include "cache/CacheIndex.h"
#include "mapinfo/Imports.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/Trash.h"
#include "settings/SettingsFile.h"

namespace cache {
namespace {

// Where an entry's file belongs, read afresh from the index. Nothing when
// the key has left the index or its real name could lead elsewhere (a
// path, "..", an empty name): the index is written by whatever the game
// downloaded, so its names are not trusted.
std::optional<std::string> DestinationOf(const std::string& cacheName, const CacheIndex& index,
                                         DesignatedFolders& designated, const std::string& gameRoot,
                                         std::vector<std::string>& refusals) {
  if (gameRoot.empty()) return std::nullopt;  // game not found: no folder to convert into
  std::optional<std::string> realName = index.RealName(cacheName);
  if (!realName || !text::IsBareFileName(*realName)) return std::nullopt;
  std::string refusal;
  const std::string folder = GameFileFolder(gameRoot, designated.Of(*realName), *realName, &refusal);
  if (folder.empty()) {
    refusals.push_back(refusal);
    return std::nullopt;
  }
  return folder + *realName;
}

// The source was just found in the folder's listing as a file.
bool Transfer(const std::string& source, const std::string& destination, bool move, bool overwrite) {
  if (move) return overwrite ? files::ReplaceFile(source, destination) : files::RenameListedFile(source, destination);
  return files::CopyFile(source, destination, /*failIfExists=*/!overwrite);
}

// Writes the index's changes. A failure is told in the run: the files were
// handled, but the index still names them.
void SaveIndex(CacheIndex& index, CacheRun& run) {
  try {
    index.Save();
  } catch (const files::FileError& e) {
    run.indexError = e.what();
  }
  index.Abandon();  // written, or told: no second try on the way out
}

// What a killed operation left in a folder it writes goes before this one
// writes there (only the temporary files of ended processes).
class LeftoverSweep {
 public:
  // The Cache folder, from the listing the operation took anyway.
  void Listed(const files::FolderFiles& listing) {
    swept_.insert(listing.Folder());
    listing.ForEachName([&](std::string_view name) {
      if (files::IsLeftoverTempName(std::string(name))) files::DeleteFile(listing.Folder() + std::string(name));
    });
  }
  void Folder(const std::string& folder) {
    if (swept_.insert(folder).second) files::RemoveLeftoverTempFiles(folder);
  }

 private:
  std::set<std::string> swept_;
};

}  // namespace

CacheRun ConvertCacheFiles(const std::vector<std::string>& workList, const CachePlaces& places, bool cacheRemove,
                           bool cacheOverwrite) {
  CacheRun run;
  CacheFolderFiles folder(places.cacheFolder);
  LeftoverSweep sweep;
  sweep.Listed(folder);
  CacheIndex index(folder);  // found in the same listing
  DesignatedFolders designated(places.settingsPath);
  // Real names (without case) -> their keys, for names held under several.
  std::map<std::string, std::vector<std::string>> keysOf;
  for (const CacheIndex::Entry& e : index.Entries())
    if (e.realName) keysOf[text::AsciiLower(std::string(*e.realName))].emplace_back(e.key);
  std::set<std::string> named;
  for (const auto& item : workList) {
    std::string cacheName = text::ExtractFileName(item);
    std::optional<std::string> destination = DestinationOf(cacheName, index, designated, places.gameRoot, run.refusals);
    if (!destination) continue;
    // An entry without a listed file has nothing to convert (the path
    // CacheFileOf would give is missing or a folder).
    std::optional<std::string> source = folder.ListedCacheFileOf(cacheName);
    if (source) {
      const std::string realName = text::ExtractFileName(*destination);
      const auto& keys = keysOf[text::AsciiLower(realName)];
      if (keys.size() > 1 && named.insert(text::AsciiLower(realName)).second)
        run.builds.push_back("The Cache index holds " + realName + " under " + std::to_string(keys.size()) +
                             " GUIDs: " + text::Join(keys, ", ") + ".");
    }
    // Whether the package in the cache file's place is another build. Read
    // only when a package stands there: most conversions name a new file,
    // and reading every cache file's header doubled their cost. Without
    // overwriting, a file in the way makes the transfer fail, so the look
    // waits for that.
    auto noteAnotherBuild = [&] {
      const std::string there = mapinfo::PackageGuidOfFile(*destination);
      const std::string here = there.empty() ? std::string() : mapinfo::PackageGuidOfFile(*source);
      if (!there.empty() && !here.empty() && there != here)
        run.builds.push_back(*destination + " is another build (GUID " + there + ") than the Cache's " + cacheName +
                             " (GUID " + here + ").");
    };
    if (!source) continue;
    if (cacheOverwrite) noteAnotherBuild();
    sweep.Folder(text::ExtractFilePath(*destination));
    if (!Transfer(*source, *destination, cacheRemove, cacheOverwrite)) {
      if (!cacheOverwrite) noteAnotherBuild();
      continue;
    }
    ++run.handled;
    if (cacheRemove) index.RemoveKey(cacheName);
  }
  SaveIndex(index, run);
  return run;
}

CacheRun DeleteCacheFiles(const std::vector<std::string>& workList, const std::string& cacheFolder) {
  CacheRun run;
  CacheFolderFiles folder(cacheFolder);
  LeftoverSweep().Listed(folder);
  CacheIndex index(folder);  // found in the same listing
  for (const auto& item : workList) {
    std::string cacheName = text::ExtractFileName(item);
    if (!trash::Discard(folder.CacheFileOf(cacheName))) continue;
    index.RemoveKey(cacheName);
    ++run.handled;
  }
  SaveIndex(index, run);
  return run;
}

CacheRun RemoveConvertedCacheFiles(const std::vector<std::string>& workList, const CachePlaces& places) {
  CacheRun run;
  CacheFolderFiles folder(places.cacheFolder);
  LeftoverSweep().Listed(folder);
  CacheIndex index(folder);  // found in the same listing
  DesignatedFolders designated(places.settingsPath);
  for (const auto& item : workList) {
    std::string cacheName = text::ExtractFileName(item);
    std::optional<std::string> destination = DestinationOf(cacheName, index, designated, places.gameRoot, run.refusals);
    if (!destination || !files::FileExists(*destination)) continue;
    if (!trash::Discard(folder.CacheFileOf(cacheName))) continue;
    index.RemoveKey(cacheName);
    ++run.handled;
  }
  SaveIndex(index, run);
  return run;
}

std::optional<int> RemovePartialDownloads(std::vector<std::string>& fileNames, const std::string& cacheFolder) {
  for (auto it = fileNames.begin(); it != fileNames.end();) {
    if (text::SameText(*it, kIndexName))
      it = fileNames.erase(it);
    else
      ++it;
  }
  // A leftover of a killed write is no key's file: it goes below like any
  // partial download.
  CacheIndex index(cacheFolder);
  if (!index.ReadError().empty()) throw files::FileError(index.ReadError());
  if (!index.Found()) return std::nullopt;
  int removed = 0;
  for (const auto& name : fileNames) {
    if (!text::IsBareFileName(name)) continue;
    std::string base = StripExtension(name);
    if (index.HasKey(base) || index.HasKey(CutAtDash(base))) continue;
    if (trash::Discard(cacheFolder + name)) ++removed;
  }
  return removed;
}

std::string StripExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CutAtDash(const std::string& name) { return name.substr(0, name.find('-')); }

}  // namespace cache
