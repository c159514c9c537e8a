#include "install/InstallZipThread.h"

#include <exception>

#include "install/Installer.h"
#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/Outcome.h"
#include "platform/Text.h"

InstallZipThread::InstallZipThread(InstallHost& host, std::vector<std::string> archivePaths)
    : ArchiveList(std::move(archivePaths)), host_(host) {}

std::string InstallZipThread::ArchiveName() const { return text::ExtractFileName(CurrentArchive); }

void InstallZipThread::Execute() {
  ArchiveTotal = static_cast<int32_t>(ArchiveList.size());
  result_.Ask(ArchiveTotal);
  Step([&] { setup_ = host_.InstallSetup(); });
  StagingFolder = setup_.programFolder + "Zips/";

  try {
    int32_t count = ArchiveTotal;
    if (count > 0 && !files::ForceDirectories(StagingFolder)) {
      ReportFailure("Unable to create folder " + StagingFolder);
      count = 0;
    }
    ZipComponent.Unattended = true;
    ZipComponent.ExtrBaseDir = StagingFolder;
    ZipComponent.ExtrOptions = zip::ZipBuilder::ExtrOverWrite;
    ZipComponent.OnMessage = [this](int code, const std::string& text) { ZipMessage(code, text); };

    for (CurrentIndex = 0; CurrentIndex < count; ++CurrentIndex) {
      CurrentArchive = ArchiveList[static_cast<size_t>(CurrentIndex)];
      SetProgress(CurrentIndex, count);
      bool keepInstalling = false;
      Step([&] { keepInstalling = host_.InstallingArchive(ArchiveName(), CurrentIndex + 1, ArchiveTotal); });
      // The archive under way is the safe point: a stop takes effect before
      // the next one.
      if (!keepInstalling || StopRequested()) break;
      archiveFailed_ = false;
      try {
        if (ZipComponent.IsZipSFX(CurrentArchive) != 1)
          ReportUnsupported();
        else if (InstallArchive() && !archiveFailed_)
          result_.Did();
      } catch (const std::exception& e) {
        ReportFailure(e.what());
      }
    }
    SetProgress(CurrentIndex, count);
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }

  // The finish always runs, so that the next run is not refused forever.
  Step([&] { host_.InstallRunEnded(result_); });
}

bool InstallZipThread::InstallArchive() {
  PrimaryPlaced = false;
  RecordText = ArchiveName() + '\t' + installlog::FileDateText(CurrentArchive) + '\t';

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

  // The install log is the main thread's: renaming runs rewrite it there.
  bool logged = false;
  std::string failure;
  Step([&] {
    try {
      if (!installlog::HasSameRecord(setup_.logPath, RecordText))
        installlog::AppendLogRecord(setup_.logPath, RecordText);
      logged = true;
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  if (!failure.empty()) ReportFailure(failure);
  PrimaryPlaced = false;
  return logged;
}

void InstallZipThread::HandleEntry(int index, bool isLastEntry) {
  const zip::ZipDirEntry& entry = ZipComponent.DirEntry(index);
  const std::string name = installer::EntryFileName(entry.FileName);
  // A name that is not a bare file name was not extracted, and one with a
  // TAB or line break cannot be logged: such an entry is left out.
  if (!installer::IsInstallableName(name)) return;
  const dates::LocalTime entryDate = entry.DateTime();

  const std::string stagedPath = StagingFolder + name;
  // Without a located game there is no folder to install into.
  const std::string targetPath = setup_.gameRoot.empty()
                                     ? std::string()
                                     : setup_.gameRoot + setup_.folders.Of(text::ExtractFileExt(name)) + "/" + name;
  const std::string existingDate =
      !targetPath.empty() && files::FileExists(targetPath) ? installlog::FileDateText(targetPath) : std::string();

  installer::AddRecordPiece(RecordText, PrimaryPlaced, name, dates::DateText(entryDate), isLastEntry);

  try {
    if (!targetPath.empty() && staleStaged_.count(name) == 0) {
      installer::Placement placement =
          installer::DecidePlacement(setup_.smartInstall, setup_.installOlder, existingDate, entryDate);
      if (placement != installer::Placement::Keep)
        installer::PlaceFile(stagedPath, targetPath, placement == installer::Placement::Replace);
    }
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }
  if (files::FileExists(stagedPath)) files::DeleteFile(stagedPath);
}

void InstallZipThread::ReportUnsupported() {
  const std::string message = installer::UnsupportedArchiveText(ArchiveName());
  result_.Fail(message);
  Step([&] {
    host_.ShowInstallStatus(message);
    host_.ShowInstallMessage(installer::ZipErrorBoxText(ArchiveName(), 2, message));
  });
}

void InstallZipThread::ZipMessage(int code, const std::string& text) {
  if (code != 0 && code != 1 && code != zip::kMsgUnattendedWarning) {
    archiveFailed_ = true;
    result_.Fail(installer::ZipErrorBoxText(ArchiveName(), code, text));
    Step([&] { host_.ShowInstallMessage(installer::ZipErrorBoxText(ArchiveName(), code, text)); });
  }
  const std::string zipLog = setup_.programFolder + "ZipLog.log";
  if (!files::AppendToFile(zipLog, installer::ZipLogEntry(ArchiveName(), code, text)) && !zipLogFailureShown_) {
    zipLogFailureShown_ = true;
    ReportFailure("Unable to write to " + zipLog);
  }
}

void InstallZipThread::ReportFailure(const std::string& message) {
  archiveFailed_ = true;
  result_.Fail(message);
  Step([&] { host_.ShowInstallError(message); });
}
