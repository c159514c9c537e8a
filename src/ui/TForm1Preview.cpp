// Preview Install: what an install run would do, shown before any is run.
#include "install/InstallPreview.h"
#include "platform/Dialogs.h"
#include "ui/TForm1.h"
#include "ui/TForm12.h"

void TForm1::PreviewInstall1Click() {
  const std::vector<std::string> names = SelectedNames();
  if (names.empty()) {
    StatusBar1.Panels[0] = "Select Archive to Preview.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    return;
  }
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(ArchiveFolderPath() + name);
  PreviewArchives(paths);
}

void TForm1::PreviewArchives(const std::vector<std::string>& archivePaths) {
  LastOutcome.Ask(static_cast<int>(archivePaths.size()));
  const std::vector<installer::PreviewRow> rows = installer::PreviewInstall(archivePaths, InstallSetup());
  // An archive that a run could not install is a failure of the preview
  // too: it was asked what would happen to it and cannot say.
  int failed = 0;
  for (const installer::PreviewRow& row : rows) {
    if (!row.failed) continue;
    ++failed;
    LastOutcome.Fail(row.archive + ": " + row.action);
  }
  Form12->Fill(rows);
  LastOutcome.Did(static_cast<int>(archivePaths.size()) - failed);
  Dlg.ShowModal(*Form12);
}
