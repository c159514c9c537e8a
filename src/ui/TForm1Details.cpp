// The View menu and the details of the selected map.
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"
#include "settings/ViewSettings.h"
#include "ui/TForm1.h"

namespace {

bool IsMapTab(int index) { return index == kTabAll || index == kTabListView || index >= kFirstTypeTab; }

}  // namespace

void TForm1::MapDetails1Click() {
  WriteMapDetailsVisible(SettingsPath(), !MapDetailsVisible);
  MapDetailsVisible = !MapDetailsVisible;
  ShowSelectedMapDetails();
}

void TForm1::ShowSelectedMapDetails() {
  const std::string name = MapDetailsVisible && IsMapTab(PageControl1.ActiveIndex) ? SelectedName() : std::string();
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
    return;
  }
  MapDetails.Loading(name);
  detailsPending_[++detailsRequest_] = key;
  const mapinfo::MapDetailsRequest request{detailsRequest_, path};
  if (!MapDetailsRun || !MapDetailsRun->Request(request)) {
    MapDetailsRun.reset();  // an ended run: joined at once
    MapDetailsRun = std::make_unique<mapinfo::MapDetailsThread>(*this);
    MapDetailsRun->Request(request);
    MapDetailsRun->Start();
  }
}

void TForm1::MapDetailsRead(const mapinfo::MapDetailsResult& result) {
  const auto pending = detailsPending_.find(result.id);
  if (pending == detailsPending_.end()) return;
  const DetailsKey key = pending->second;
  detailsPending_.erase(detailsPending_.begin(), std::next(pending));  // earlier ones were replaced
  detailsCache_[key] = result.details;
  if (result.id != detailsRequest_) return;  // the user has moved on
  MapDetails.Set(text::ExtractFileName(key.path), result.details);
  Repaint();
}
