// Starting and stopping install runs.
#include "install/InstallZipThread.h"
#include "lists/GridHelpers.h"
#include "ui/TForm1.h"

void TForm1::InstallZip1Click() {
  const std::string name = SelectedName();
  if (name.empty()) {
    StatusBar1.Panels[0] = "Select Archive to Install.";
    return;
  }
  StartInstallRun({ArchiveFolderPath() + name});
}

void TForm1::InstallallZips1Click() {
  if (StringGrid1.Cell(1, 1).empty()) {
    StatusBar1.Panels[0] = "No Archives to Install.";
    return;
  }
  std::vector<std::string> names;
  ReadGridColumn(StringGrid1, FirstEmptyRow(StringGrid1) - 1, 1, names);
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.push_back(ArchiveFolderPath() + name);
  StartInstallRun(paths);
}

void TForm1::StopInstalling1Click() {
  StatusBar1.Panels[0] = "Stoping Installation...";
  KeepInstalling = 0;
}

void TForm1::StartInstallRun(const std::vector<std::string>& archivePaths) {
  KeepInstalling = 1;
  InstallZipThread::Start(*this, archivePaths);
}
