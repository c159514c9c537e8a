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
  Form12->Fill(installer::PreviewInstall(archivePaths, InstallSetup()));
  LastOutcome.Did(static_cast<int>(archivePaths.size()));
  Dlg.ShowModal(*Form12);
}
