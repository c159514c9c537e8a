// Starting and stopping install runs, and the run's side of the window.
#include "install/InstallProgress.h"
#include "install/InstallZipThread.h"
#include "lists/GridHelpers.h"
#include "platform/Dialogs.h"
#include "ui/TForm1.h"

void TForm1::InstallZip1Click() {
  const std::vector<std::string> several = SelectedNames();
  if (several.size() > 1) {
    if (!ConfirmSeveral("Are you sure you want to install the " + std::to_string(several.size()) +
                        " selected Archives ?")) {
      StatusBar1.Panels[0] = "Installing Canceled.";
      LastOutcome.Decline(StatusBar1.Panels[0]);
      return;
    }
    std::vector<std::string> paths;
    for (const std::string& name : several) paths.push_back(ArchiveFolderPath() + name);
    StartInstallRun(paths);  // one run for them all
    return;
  }
  const std::string name = SelectedName();
  if (name.empty()) {
    StatusBar1.Panels[0] = "Select Archive to Install.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    return;
  }
  StartInstallRun({ArchiveFolderPath() + name});
}

void TForm1::InstallallZips1Click() {
  if (StringGrid1.Cell(1, 1).empty()) {
    StatusBar1.Panels[0] = "No Archives to Install.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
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
  // Also ends a wait for another Corvane, of a run or of a command.
  StopWaiting = true;
}

void TForm1::StartInstallRun(const std::vector<std::string>& archivePaths) {
  KeepInstalling = 1;
  auto run = std::make_unique<InstallZipThread>(*this, archivePaths, &InstallerState);
  if (!run->Start()) {
    LastOutcome.Refuse("An install run is going.");
    return;
  }
  // Before the run's first step, which waits for this handler to return.
  StopWaiting = false;
  MakePerUserFolders(GameEnv, SettingsPath());
  // The run before this one has handed over its last step (its flag is
  // clear): it only has to leave its thread.
  InstallRun = std::move(run);
}

InstallRunSetup TForm1::InstallSetup() const {
  InstallRunSetup setup;
  setup.programFolder = ProgramFolder;
  setup.gameRoot = GameEnv.GameRoot;
  setup.logPath = InstallLogPath();
  setup.smartInstall = Settings.SmartInstall;
  setup.installOlder = Settings.InstallOlder;
  setup.folders = DesignatedFolders(SettingsPath());
  setup.mapExtension = MapExtension(Settings.Game);
  setup.noteMapsListedAfterStart = GameInfoOf(Settings.Game).cacheRecords;
  return setup;
}

bool TForm1::InstallingArchive(const std::string& archiveName, int number, int total) {
  StatusBar1.Panels[0] =
      "Installing " + archiveName + " (" + std::to_string(number) + " of " + std::to_string(total) + ")";
  Repaint();
  return KeepInstalling != 0;
}

void TForm1::ShowInstallStatus(const std::string& text) {
  StatusBar1.Panels[0] = text;
  Repaint();  // a message box may follow and hold the window until it is closed
}

void TForm1::ShowInstallMessage(const std::string& text) { Dlg.ShowMessage(text); }

void TForm1::InstallProgressed(const InstallProgress& progress) {
  StatusProgress& bar = StatusBar1.Progress;
  bar.Visible = true;
  bar.Maximum = progress.archivesTotal;
  bar.Position = progress.archivesDone;
  bar.Text = progress.ended ? installer::CountsText(progress) : installer::ProgressText(progress);
  if (OnInstallProgress) OnInstallProgress(progress);
  Repaint();
}

void TForm1::InstallRunEnded(const Outcome& outcome) {
  LastOutcome.Merge(outcome);
  KeepInstalling = 0;
  StatusBar1.Panels[0] = "Installing Finnished.";
}
