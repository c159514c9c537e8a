// Archives dropped on the window or named on its command line.
#include "archives/ArchiveImport.h"
#include "platform/Dialogs.h"
#include "ui/TForm1.h"

void TForm1::OpenArchives(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  // A second run would be refused: nothing is copied that would then wait
  // uninstalled.
  if (InstallerState != 0) {
    Dlg.ShowMessage("Installing is under way. Open the archives again when it has finished.");
    LastOutcome.Refuse("An install run is going.");
    return;
  }
  // The archives are copied into the Archives folder: with none chosen yet,
  // the user chooses it here, as through Options > Archives Folder.
  if (Settings.ZipFolder.empty()) ZipedMapsFoder1Click();
  if (Settings.ZipFolder.empty()) {
    LastOutcome.NothingToActOn(archives::NoArchiveFolderText());
    return;
  }
  const archives::ImportResult imported =
      archives::ImportArchives(paths, ArchiveFolderPath(), [this](const std::string& name, const std::string& from) {
        return Dlg.AskYesNo(archives::ReplaceArchiveQuestion(name, from), "Warning", MessageIcon::Error);
      });
  // What was asked and done is the run's to count.
  for (const std::string& name : imported.notArchives) LastOutcome.Refuse(name + " is not an archive.");
  for (const std::string& name : imported.kept) LastOutcome.Decline(name + " was kept in the Archives folder.");
  for (const std::string& failure : imported.failed) LastOutcome.Fail(failure);
  if (!imported.notArchives.empty()) Dlg.ShowMessage(archives::NotArchivesText(imported.notArchives));
  if (!imported.failed.empty()) Dlg.ShowMessage(archives::ImportFailuresText(imported.failed));

  SelectTab(kTabArchives);
  if (!imported.archives.empty()) StartInstallRun(imported.archives);
}
