#include "maintenance/RenameFiles.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "maintenance/MapRenaming.h"
#include "platform/MainThread.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"
#include "ui/TForm1.h"

namespace maintenance {

void RenameFiles::Start(TForm1& form, const std::vector<std::string>& names) {
  std::shared_ptr<RenameFiles> worker(new RenameFiles(form, names));
  mainthread::StartWorker([worker] { worker->Execute(); });
}

RenameFiles::RenameFiles(TForm1& form, const std::vector<std::string>& names)
    : Form(form), Total(static_cast<int32_t>(names.size())), Names(names) {}

void RenameFiles::Execute() {
  mainthread::Synchronize([this] { StartRun(); });
  if (Terminated) return;
  try {
    const std::vector<std::string> prefixes = ReadFileTypes(SettingsPath);
    mainthread::Synchronize([this] { FetchLogPath(); });
    for (auto& entry : Names) {
      OldName = entry;
      RenameEntry(entry, prefixes);
      // Also an unchanged name: the log then names the map as it is listed.
      Renamed.push_back({OldName, entry});
    }
  } catch (const std::exception& e) {
    Failure = e.what();
  } catch (...) {
    Failure = "Map renaming stopped by an unknown error.";
  }
  // The busy flag must go back to 0 whatever happened above.
  mainthread::Synchronize([this] { EndRun(); });
}

void RenameFiles::RenameEntry(std::string& entry, const std::vector<std::string>& prefixes) {
  // A name from a map list file must not lead out of the Maps folder.
  if (!text::IsBareFileName(entry)) return;
  const std::vector<std::string> steps = RenamingSteps(entry, prefixes);
  for (const auto& next : steps) {
    const bool renamed = RenameThroughTemp(MapsFolder, entry, next);
    if (renamed) entry = next;
    mainthread::Synchronize([this] { ShowProgress(); });
    if (!renamed) break;  // the file keeps the name it had before this step
  }
  if (!steps.empty()) ++Counter;
}

void RenameFiles::StartRun() {
  if (Form.RenamerState == 0)
    Form.RenamerState = 1;
  else
    Terminated = true;
  MapsFolder = Form.MapsFolderPath();
  SettingsPath = Form.SettingsPath();
}

void RenameFiles::FetchLogPath() { LogPath = Form.InstallLogPath(); }

void RenameFiles::ShowProgress() {
  Form.StatusBar1.Panels[0] = "Renaming Map " + std::to_string(Counter) + " of " + std::to_string(Total);
  Form.Repaint();
}

void RenameFiles::EndRun() {
  Form.RenamerState = 0;
  std::string error = Failure;
  try {
    // The log as it is now, so that installs and deletions made while the
    // run went on are kept.
    if (!LogPath.empty()) RewriteLog(LogPath, Renamed, Occurrences::FirstInLine);
  } catch (const std::exception& e) {
    if (error.empty()) error = e.what();
  }
  try {
    Form.PageControl1Change();
  } catch (const std::exception& e) {
    if (error.empty()) error = e.what();
  }
  Form.StatusBar1.Panels[0] = "Map Renaming Finished.";
  Form.Repaint();
  if (!error.empty()) Form.ReportError(std::runtime_error(error));
}

}  // namespace maintenance
