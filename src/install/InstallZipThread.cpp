#include "install/InstallZipThread.h"

#include <exception>
#include <memory>

#include "install/Installer.h"
#include "log/InstallLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/MainThread.h"
#include "platform/Text.h"
#include "ui/TForm1.h"

using mainthread::Synchronize;

void InstallZipThread::Start(TForm1& form, std::vector<std::string> archivePaths) {
  auto thread = std::make_shared<InstallZipThread>(form, std::move(archivePaths));
  mainthread::StartWorker([thread] { thread->Execute(); });
}

InstallZipThread::InstallZipThread(TForm1& form, std::vector<std::string> archivePaths)
    : ArchiveList(std::move(archivePaths)), Form1(form) {}

std::string InstallZipThread::ArchiveName() const { return text::ExtractFileName(CurrentArchive); }

void InstallZipThread::Execute() {
  bool refused = false;
  Synchronize([&] {
    if (Form1.InstallerState == 0)
      Form1.InstallerState = 1;
    else
      refused = true;
  });
  bool stagingReady = true;
  Synchronize([&] {
    ArchiveTotal = static_cast<int32_t>(ArchiveList.size());
    SmartInstall = Form1.Settings.SmartInstall;
    InstallOlder = Form1.Settings.InstallOlder;
    if (ArchiveList.empty()) {
      ArchiveCount = 0;
    } else {
      CurrentArchive = ArchiveList.front();
      StagingFolder = Form1.ProgramFolder + "Zips/";
      ArchiveCount = ArchiveTotal;
      stagingReady = files::ForceDirectories(StagingFolder);
    }
  });
  if (refused) return;

  try {
    if (!stagingReady) {
      ReportFailure("Unable to create folder " + StagingFolder);
      ArchiveCount = 0;
    }
    ZipComponent.Unattended = true;
    ZipComponent.ExtrBaseDir = StagingFolder;
    ZipComponent.ExtrOptions = zip::ZipBuilder::ExtrOverWrite;
    ZipComponent.OnMessage = [this](int code, const std::string& text) { ZipMessage(code, text); };

    for (CurrentIndex = 0; CurrentIndex < ArchiveCount; ++CurrentIndex) {
      Synchronize([&] {
        ArchiveCount = static_cast<int32_t>(ArchiveList.size());
        KeepInstalling = Form1.KeepInstalling;
        CurrentArchive = ArchiveList[static_cast<size_t>(CurrentIndex)];
        Form1.StatusBar1.Panels[0] = "Installing " + ArchiveName() + " (" + std::to_string(CurrentIndex + 1) + " of " +
                                     std::to_string(ArchiveTotal) + ")";
        Form1.Repaint();
      });
      if (KeepInstalling == 0) break;
      try {
        if (ZipComponent.IsZipSFX(CurrentArchive) == 1)
          InstallArchive();
        else
          ReportUnsupported();
      } catch (const std::exception& e) {
        ReportFailure(e.what());
      }
    }
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  } catch (...) {
    ReportFailure("The install run failed.");
  }

  // The finish always runs, so that the next run is not refused forever.
  Synchronize([&] {
    Form1.InstallerState = 0;
    Form1.KeepInstalling = 0;
    Form1.StatusBar1.Panels[0] = "Installing Finnished.";
  });
}

void InstallZipThread::InstallArchive() {
  PrimaryPlaced = false;
  Synchronize([&] { ExistingDate = installlog::FileDateText(CurrentArchive); });
  RecordText = ArchiveName() + '\t' + ExistingDate + '\t';
  ExistingDate.clear();

  ZipComponent.SetZipFileName(CurrentArchive);
  // A file left in the staging folder by an earlier run must not stand in
  // for an entry that this extraction does not write: clear every staged
  // name first, and never place one that cannot be cleared.
  staleStaged_.clear();
  int lastInstallable = -1;
  for (int i = 0; i < ZipComponent.Count(); ++i) {
    const std::string name = installer::EntryFileName(ZipComponent.DirEntry(i).FileName);
    if (!installer::IsInstallableName(name)) continue;
    lastInstallable = i;
    const std::string staged = StagingFolder + name;
    if (files::FileExists(staged) && !files::DeleteFile(staged)) staleStaged_.insert(name);
  }
  ZipComponent.Extract();

  for (int i = 0; i < ZipComponent.Count(); ++i) HandleEntry(i, i == lastInstallable);
  ExistingDate.clear();

  Synchronize([&] {
    const std::string logPath = Form1.InstallLogPath();
    if (installlog::FindFileRecord(logPath, RecordText).empty()) installlog::AppendLogRecord(logPath, RecordText);
  });
  PrimaryPlaced = false;
}

void InstallZipThread::HandleEntry(int index, bool isLastEntry) {
  const zip::ZipDirEntry& entry = ZipComponent.DirEntry(index);
  const std::string name = installer::EntryFileName(entry.FileName);
  // A name that is not a bare file name was not extracted, and one with a
  // TAB or line break cannot be logged: such an entry is left out.
  if (!installer::IsInstallableName(name)) return;
  const dates::LocalTime entryDate = entry.DateTime();

  StagedPath = StagingFolder + name;
  Synchronize([&] {
    // Without a located game there is no folder to install into.
    const std::string& root = Form1.GameEnv.GameRoot;
    TargetPath = root.empty() ? std::string() : root + Form1.DesignatedFolderOf(name) + "/" + name;
  });
  if (!TargetPath.empty() && files::FileExists(TargetPath))
    Synchronize([&] { ExistingDate = installlog::FileDateText(TargetPath); });
  else
    ExistingDate.clear();

  installer::AddRecordPiece(RecordText, PrimaryPlaced, name, dates::DateText(entryDate), isLastEntry);

  try {
    if (!TargetPath.empty() && staleStaged_.count(name) == 0) {
      installer::Placement placement = installer::DecidePlacement(SmartInstall, InstallOlder, ExistingDate, entryDate);
      if (placement != installer::Placement::Keep)
        installer::PlaceFile(StagedPath, TargetPath, placement == installer::Placement::Replace);
    }
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }
  if (files::FileExists(StagedPath)) files::DeleteFile(StagedPath);
}

void InstallZipThread::ReportUnsupported() {
  Synchronize([&] {
    const std::string message = installer::UnsupportedArchiveText(ArchiveName());
    Form1.StatusBar1.Panels[0] = message;
    Form1.Repaint();  // the box below holds the window until it is closed
    ZipErrorCode = 2;
    ZipErrorMessage = message;
    Form1.Dlg.ShowMessage(installer::ZipErrorBoxText(ArchiveName(), ZipErrorCode, ZipErrorMessage));
  });
}

void InstallZipThread::ZipMessage(int code, const std::string& text) {
  ZipErrorCode = code;
  ZipErrorMessage = text;
  if (code != 0 && code != 1 && code != zip::kMsgUnattendedWarning)
    Synchronize([&] { Form1.Dlg.ShowMessage(installer::ZipErrorBoxText(ArchiveName(), code, text)); });
  const std::string zipLog = Form1.ProgramFolder + "ZipLog.log";
  if (!files::AppendToFile(zipLog, installer::ZipLogEntry(ArchiveName(), code, text)) && !zipLogFailureShown_) {
    zipLogFailureShown_ = true;
    ReportFailure("Unable to write to " + zipLog);
  }
}

void InstallZipThread::ReportFailure(const std::string& message) {
  Synchronize([&] { Form1.Dlg.ShowError(message); });
}
