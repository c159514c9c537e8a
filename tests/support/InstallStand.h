#pragma once
// What the install tests stand on: the shipped settings, a game found in
// the registry, a main window over them, and an archive folder.
#include <string>
#include <vector>

#include "log/InstallLog.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"

class InstallStand {
 protected:
  // Builds the main window over the game, its Archives folder set.
  void StartOnGame() {
    app.WriteShippedSettings();
    app.MakeGameFolders();
    app.Registry.InstallUT2003(app.Game.Path());
    form = &app.Start();
    form->Settings.ZipFolder = Archives.Path();
  }
  // Installs the archives and waits until the run has ended.
  void InstallPaths(const std::vector<std::string>& paths) {
    form->StartInstallRun(paths);
    app.WaitForWorkers();
  }
  std::vector<std::string> Log() {
    std::vector<std::string> lines;
    installlog::LoadInstallLog(app.Home / "UT2K3Install.log", lines);
    return lines;
  }
  std::string ArchiveDate(const std::string& name) { return installlog::FileDateText(Archives / name); }

  AppFixture app;
  TempDir Archives;
  TForm1* form = nullptr;
};
