// The View menu and the details of the selected map.
#include "deps/Dependencies.h"
#include "lists/GridHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"
#include "settings/ViewSettings.h"
#include "ui/TForm1.h"
#include "ui/TForm13.h"

namespace {

bool IsMapTab(int index) { return index == kTabAll || index == kTabListView || index >= kFirstTypeTab; }

// The panel's rows of what a map needs, missing ones first.
std::vector<mapinfo::MapNeed> NeedsOf(const deps::GameFolders& folders, const std::string& map) {
  const deps::PackageFinder finder(folders);
  std::vector<deps::Dependency> needs = deps::DependenciesOf(map, finder).needs;
  deps::MissingFirst(needs);
  std::vector<mapinfo::MapNeed> rows;
  for (const deps::Dependency& d : needs) {
    std::string kinds;
    for (const std::string& k : d.kinds) kinds += (kinds.empty() ? "" : ", ") + k;
    rows.push_back({d.name, kinds, deps::StatusText(d.status), d.where, d.status == deps::Status::Missing});
  }
  return rows;
}

}  // namespace

deps::GameFolders TForm1::DependencyFolders() const {
  return {Settings.Game, GameEnv.GameRoot, UserFolderOf(Search.places, Settings.Game), GameEnv.CacheFolder};
}

void TForm1::MapDetails1Click() {
  WriteMapDetailsVisible(SettingsPath(), !MapDetailsVisible);
  MapDetailsVisible = !MapDetailsVisible;
  ShowSelectedMapDetails();
}

void TForm1::ShowSelectedMapDetails() {
  ShowMapDetailsOf(MapDetailsVisible && IsMapTab(PageControl1.ActiveIndex) ? SelectedName() : std::string());
}

void TForm1::ShowMapDetailsOf(const std::string& name) {
  if (name.empty()) {
    detailsShown_ = {};
    MapDetails.Clear();
    return;
  }
  const std::string path = MapsFolderPath() + name;
  const auto stat = files::StatFile(path);
  const DetailsKey key{path, stat ? stat->size : -1, stat ? stat->mtimeSec : -1};
  const bool same = !(key < detailsShown_) && !(detailsShown_ < key);
  if (same && MapDetails.Showing != mapinfo::MapDetailsPanel::Show::Nothing) return;
  detailsShown_ = key;
  if (!stat) {
    MapDetails.Set(name, std::nullopt);
    return;
  }
  const auto cached = detailsCache_.find(key);
  if (cached != detailsCache_.end()) {
    MapDetails.Set(name, cached->second);
    // What the map needs may have come or gone since a refresh: shown at
    // once as read, and read again behind it.
    if (detailsReadAt_[key] == refreshes_) return;
  } else {
    MapDetails.Loading(name);
  }
  detailsPending_[++detailsRequest_] = {key, refreshes_};
  // The game's search paths are read afresh for each map read, on the
  // worker.
  const deps::GameFolders folders = DependencyFolders();
  const mapinfo::MapDetailsRequest request{detailsRequest_, path,
                                           [folders](const std::string& map) { return NeedsOf(folders, map); }};
  ToDetailsWorker([&](mapinfo::MapDetailsThread& run) { return run.Request(request); });
}

void TForm1::ToDetailsWorker(const std::function<bool(mapinfo::MapDetailsThread&)>& request) {
  if (!MapDetailsRun || !request(*MapDetailsRun)) {
    MapDetailsRun.reset();  // an ended run: joined at once
    MapDetailsRun = std::make_unique<mapinfo::MapDetailsThread>(*this);
    request(*MapDetailsRun);
    MapDetailsRun->Start();
  }
}

void TForm1::MapDetailsRead(const mapinfo::MapDetailsResult& result) {
  const auto pending = detailsPending_.find(result.id);
  if (pending == detailsPending_.end()) return;
  const DetailsKey key = pending->second.first;
  const auto readAt = pending->second.second;
  detailsPending_.erase(detailsPending_.begin(), std::next(pending));  // earlier ones were replaced
  detailsCache_[key] = result.details;
  detailsReadAt_[key] = readAt;
  if (result.id != detailsRequest_) return;  // the user has moved on
  MapDetails.Set(text::ExtractFileName(key.path), result.details);
  Repaint();
}

void TForm1::CheckMaps1Click() {
  if (!IsMapTab(PageControl1.ActiveIndex)) return;
  std::vector<std::string> maps;
  ReadGridColumn(StringGrid1, FirstEmptyRow(StringGrid1) - 1, 1, maps);
  Form13->Start(++checkRequest_, maps.size());
  if (!maps.empty()) {
    mapinfo::MapCheckRequest request;
    request.id = checkRequest_;
    request.folder = MapsFolderPath();
    request.maps = std::move(maps);
    // The game's search paths and Cache index are read once, on the worker.
    request.prepare = [folders = DependencyFolders()]() -> mapinfo::MapCheckRequest::Checker {
      auto finder = std::make_shared<const deps::PackageFinder>(folders);
      return [finder](const std::string& path, std::string* error) -> std::optional<std::vector<std::string>> {
        return deps::MissingNeedsOf(path, *finder, error);
      };
    };
    ToDetailsWorker([&](mapinfo::MapDetailsThread& run) { return run.RequestCheck(request); });
  }
  Dlg.ShowModal(*Form13);
  // Closed: whatever the check still finds is not wanted.
  Form13->CheckId = 0;
  if (MapDetailsRun) MapDetailsRun->CancelCheck();
}

void TForm1::MapChecksRead(const mapinfo::MapCheckResult& result) {
  Form13->Add(result);
  Form13->Repaint();
}
