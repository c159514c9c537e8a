// A Cache index from a stranger drives the cache operations over a game
// folder: nothing outside the game folder changes, nothing that was there
// outside the Cache folder goes, and what is new lies directly in a
// designated folder or in the Cache folder.
#include <fuzzer/FuzzedDataProvider.h>

#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cache/CacheIndex.h"
#include "cache/CacheOperations.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/ShippedSettings.h"

namespace {

// Each folder is made under the game folder, and a new file directly inside one of them counts as
// allowed.
const std::vector<std::string> kFolders = {"Maps",      "Textures", "Sounds",  "Music",  "StaticMeshes", "Animations",
                                           "KarmaData", "Saves",    "Prefabs", "System", "Help"};

// "game/Maps/DM-X.ut2" passes, "game/Maps/sub/DM-X.ut2" fails because a '/' follows "game/Maps/",
// and anything at any depth under "game/Cache/" passes.
bool IsNewPlaceAllowed(const std::string& path) {
  if (path.compare(0, 11, "game/Cache/") == 0) return true;
  for (const auto& folder : kFolders) {
    const std::string dir = "game/" + folder + "/";
    if (path.compare(0, dir.size(), dir) == 0 && path.find('/', dir.size()) == std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  // The first bytes pick the operation and its two flags; every byte after them becomes the
  // Cache.ini text.
  const int operation = provider.ConsumeIntegralInRange(0, 3);
  const bool cacheRemove = provider.ConsumeBool();
  const bool cacheOverwrite = provider.ConsumeBool();
  const std::string index = provider.ConsumeRemainingBytesAsString();

  const std::string& root = fuzzsupport::Scratch();
  fuzzsupport::EmptyFolder(root);
  cache::CachePlaces places{root + "game/Cache/", root + "game/", root + "Settings.ini"};
  fuzzsupport::WriteBytes(places.settingsPath, ShippedSettingsIni());
  files::ForceDirectories(root + "outside");
  // Sits outside the game folder, so every operation must leave it in place.
  fuzzsupport::WriteBytes(root + "outside/DM-Kept.ut2", "outside");
  for (const auto& folder : kFolders) files::ForceDirectories(places.gameRoot + folder);
  // Exists before the operation, outside the Cache folder, so the check after it requires it to
  // remain.
  fuzzsupport::WriteBytes(places.gameRoot + "Maps/DM-Kept.ut2", "kept");
  files::ForceDirectories(places.cacheFolder);
  fuzzsupport::WriteBytes(places.cacheFolder + "Cache.ini", index);

  std::vector<std::string> workList, names;
  {
    // The block ends the index object's life before the snapshot and the operation run.
    cache::CacheIndex cacheIndex(places.cacheFolder);
    cacheIndex.Abandon();
    for (const auto& key : cacheIndex.Keys()) {
      // Every key goes in as a path, including keys that are not bare names, so the operations get
      // whatever paths the index holds.
      workList.push_back(places.cacheFolder + key);
      // Only bare names shorter than 200 characters get a real file, named key plus ".uxx", which
      // also feeds the names list for the partial-download removal.
      if (text::IsBareFileName(key) && key.size() < 200) {
        fuzzsupport::WriteBytes(places.cacheFolder + key + ".uxx", key);
        names.push_back(key + ".uxx");
      }
    }
  }
  // Taken after all setup, so only the operation's own changes show up in the comparison.
  const std::set<std::string> before = fuzzsupport::Tree(root);

  switch (operation) {
    case 0: cache::ConvertCacheFiles(workList, places, cacheRemove, cacheOverwrite); break;
    case 1: cache::DeleteCacheFiles(workList, places.cacheFolder); break;
    case 2: cache::RemoveConvertedCacheFiles(workList, places); break;
    // Only this operation's FileError is tolerated; an exception from any other case ends the run
    // as a crash.
    default: try { cache::RemovePartialDownloads(names, places.cacheFolder);
      } catch (const files::FileError&) {
      }
      break;
  }

  const std::set<std::string> after = fuzzsupport::Tree(root);
  // Entries under game/Cache/ may vanish; every other path from before must still be there.
  for (const auto& path : before)
    if (path.compare(0, 11, "game/Cache/") != 0) FUZZ_CHECK(after.count(path) == 1, "gone: " + path);
  for (const auto& path : after)
    if (before.count(path) == 0) FUZZ_CHECK(IsNewPlaceAllowed(path), "new: " + path);
  return 0;
}
