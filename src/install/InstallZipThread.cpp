#include "install/InstallZipThread.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <thread>

#include <unistd.h>

#include "install/Installer.h"
#include "log/InstallLog.h"
#include "mapinfo/Imports.h"
#include "platform/Files.h"
#include "platform/Outcome.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"

InstallZipThread::InstallZipThread(InstallHost& host, std::vector<std::string> archivePaths, uint8_t* busyFlag)
    : Worker(busyFlag), ArchiveList(std::move(archivePaths)), host_(host) {}

std::string InstallZipThread::ArchiveName() const { return text::ExtractFileName(CurrentArchive); }

void InstallZipThread::Execute() {
  ArchiveTotal = static_cast<int32_t>(ArchiveList.size());
  result_.Ask(ArchiveTotal);
  Step([&] { setup_ = host_.InstallSetup(); });
  // Each run stages into a folder of its own, so that two Corvanes never
  // take each other's staged files.
  StagingFolder = installer::RunStagingFolder(setup_.programFolder, ::getpid());

  try {
    int32_t count = ArchiveTotal;
    if (count > 0 && !LockRun()) {
      // Stopped before anything was touched.
      result_.Fail(installer::StoppedWaitingText());
      progress_.archivesLeft = count;
      count = 0;
    }
    if (count > 0 && !files::ForceDirectories(StagingFolder)) {
      ReportFailure("Unable to create folder " + StagingFolder);
      count = 0;
    }
    if (count > 0 && !ReadyToInstall()) count = 0;
    ZipComponent.Unattended = true;
    ZipComponent.ExtrBaseDir = StagingFolder;
    ZipComponent.ExtrOptions = zip::ZipBuilder::ExtrOverWrite;
    ZipComponent.OnMessage = [this](int code, const std::string& text) { ZipMessage(code, text); };

    progress_.archivesTotal = count;
    if (count > 0) ReportProgress();
    for (CurrentIndex = 0; CurrentIndex < count; ++CurrentIndex) {
      CurrentArchive = ArchiveList[static_cast<size_t>(CurrentIndex)];
      bool keepInstalling = false;
      Step([&] { keepInstalling = host_.InstallingArchive(ArchiveName(), CurrentIndex + 1, ArchiveTotal); });
      // The archive under way is the safe point: a stop takes effect before
      // the next one.
      if (!keepInstalling || StopRequested()) {
        Stop();
        progress_.archivesLeft = count - CurrentIndex;
        break;
      }
      archiveFailed_ = false;
      try {
        if (ZipComponent.IsZipSFX(CurrentArchive) != zip::ArchiveTestResult::Accepted)
          ReportUnsupported();
        else if (InstallArchive() && !archiveFailed_)
          result_.Did();
      } catch (const std::exception& e) {
        ReportFailure(e.what());
      }
      progress_.archivesDone = CurrentIndex + 1;
      ReportProgress();
    }
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  }

  // One message for the whole run, then the finish, which always runs so
  // that the next run is not refused forever.
  if (!failures_.empty()) {
    const std::string message = installer::RunFailuresText(failures_);
    Step([&] { host_.ShowInstallMessage(message); });
  }
  if (!anotherBuilds_.empty()) {
    const std::string message = installer::AnotherBuildsText(anotherBuilds_);
    Step([&] { host_.ShowInstallMessage(message); });
  }
  if (!keptSettings_.empty()) {
    const std::string message = installer::KeptSettingsText(keptSettings_);
    Step([&] { host_.ShowInstallMessage(message); });
  }
  if (setup_.noteMapsListedAfterStart && progress_.mapsPlaced > 0)
    Step([&] { host_.ShowInstallMessage(installer::MapsListedAfterStartText()); });
  progress_.ended = true;
  if (runLock_ && runLock_->Held()) RemoveStagingFolder();
  LastStep([&] {
    if (log_) log_->Close();
    host_.InstallProgressed(progress_);
    host_.InstallRunEnded(result_);
  });
  runLock_.reset();
}

bool InstallZipThread::LockRun() {
  runLock_ = std::make_unique<runlock::RunLock>(setup_.programFolder, "installing");
  std::string text;
  bool keepWaiting = true;
  return runLock_->Acquire([&] { return !keepWaiting || StopRequested(); },
                           [&](const runlock::Holder& holder) { text = runlock::WaitingText(holder); },
                           [&] {
                             Step([&] { keepWaiting = host_.InstallWaiting(text); });
                             std::this_thread::sleep_for(std::chrono::milliseconds(50));
                           });
}

void InstallZipThread::RemoveStagingFolder() {
  files::RemoveLeftoverTempFiles(StagingFolder);
  for (const files::DirEntry& e : files::ListDirectory(StagingFolder))
    if (!e.isFolder) files::DeleteFile(StagingFolder + e.name);
  files::RemoveEmptyFolder(StagingFolder);
}

bool InstallZipThread::ReadyToInstall() {
  if (setup_.gameRoot.empty()) {
    ReportFailure(installer::NoGameText());
    return false;
  }
  // Files placed without a record could never be uninstalled: a log that is
  // there but cannot be read stops the run before anything is placed.
  ClearLeftovers();
  std::string failure;
  Step([&] {
    try {
      // The run's one read of the log; later archives look up and append
      // to what it holds (read again only if another operation changed
      // the file meanwhile).
      log_ = std::make_unique<installlog::LogFile>(setup_.logPath);
      log_->Load();
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  if (failure.empty()) return true;
  ReportFailure(installer::UnreadableLogText(failure));
  return false;
}

namespace {
constexpr const char kStagedListSuffix[] = "staged";
}  // namespace

// What a killed run left behind goes before anything else is written.
void InstallZipThread::ClearLeftovers() {
  const std::string stagingRoot = installer::StagingRoot(setup_.programFolder);
  // An archive whose run was killed before its record reached the log is
  // taken out of the game again first, while its run's staging folder
  // still tells that the run never ended.
  if (receipts::HasKilledRuns(stagingRoot)) {
    std::vector<std::string> lines;
    std::string failure;
    Step([&] {
      try {
        installlog::LoadInstallLog(setup_.logPath, lines);
      } catch (const std::exception& e) {
        failure = e.what();
      }
    });
    if (failure.empty()) receipts::RecoverKilledInstalls(setup_.logPath, setup_.gameRoot, stagingRoot, lines);
  }
  // The staging folders of runs whose process is gone.
  for (const files::DirEntry& e : files::ListDirectory(stagingRoot)) {
    const long long pid = installer::StagingFolderProcess(e.name);
    if (!e.isFolder || pid <= 0 || pid == ::getpid() || !files::ProcessGone(pid)) continue;
    const std::string folder = stagingRoot + e.name + "/";
    for (const files::DirEntry& staged : files::ListDirectory(folder))
      if (!staged.isFolder) files::DeleteFile(folder + staged.name);
    files::RemoveEmptyFolder(folder);
  }
  // Runs of older versions staged straight into the staging root and named
  // what they staged in a list; only the files a list names go.
  for (const files::DirEntry& e : files::ListDirectory(stagingRoot)) {
    const size_t suffix = sizeof kStagedListSuffix - 1;
    if (e.isFolder || e.name.size() < suffix ||
        e.name.compare(e.name.size() - suffix, suffix, kStagedListSuffix) != 0 || !files::IsLeftoverTempName(e.name))
      continue;
    try {
      const std::string names = files::ReadWholeFile(stagingRoot + e.name);
      for (const std::string& name : text::Split(names, '\0'))
        if (text::IsBareFileName(name) && files::FileExists(stagingRoot + name)) files::DeleteFile(stagingRoot + name);
    } catch (const files::FileError&) {
      // An unreadable list names nothing; the list itself still goes.
    }
  }
  files::RemoveLeftoverTempFiles(stagingRoot);
  files::RemoveLeftoverTempFiles(StagingFolder);
  files::RemoveLeftoverTempFiles(setup_.programFolder);
  files::RemoveLeftoverTempFiles(setup_.gameRoot);
  for (const files::DirEntry& e : files::ListDirectory(setup_.gameRoot))
    if (e.isFolder) files::RemoveLeftoverTempFiles(setup_.gameRoot + e.name + "/");
}

bool InstallZipThread::InstallArchive() {
  PrimaryPlaced = false;
  recorded_.clear();
  const std::string archiveFields = ArchiveName() + '\t' + installlog::FileDateText(CurrentArchive) + '\t';

  ZipComponent.SetZipFileName(CurrentArchive);
  // An archive from which nothing could be read gets no record.
  if (!ZipComponent.Listed()) {
    ReportFailure(installer::NothingReadText(ArchiveName()));
    return false;
  }
  // Decided before anything is inflated: an entry whose file stays is
  // never extracted.
  plan_ = installer::PlanInstall(ZipComponent, setup_);
  if (!PassesBombChecks()) return false;
  // A file left in the staging folder by an earlier run must not stand in
  // for an entry that this extraction does not write: clear every staged
  // name first, and never place one that cannot be cleared.
  staleStaged_.clear();
  const std::vector<bool> wanted = plan_.Wanted();
  // Only extracted entries are staged. What a killed run staged needs no
  // list: its folder, named by its process, goes whole once that process
  // is gone.
  bool staging = false;
  for (int i = 0; i < ZipComponent.Count(); ++i) {
    if (ZipComponent.DirEntry(i).SetupFile) continue;
    const std::string name = installer::EntryFileName(ZipComponent.DirEntry(i).FileName);
    if (!text::IsBareFileName(name)) continue;
    if (wanted[static_cast<size_t>(i)]) staging = true;
    const std::string staged = StagingFolder + name;
    if (files::FileExists(staged) && !files::DeleteFile(staged)) staleStaged_.insert(name);
  }
  if (staging) InflateNextArchiveAhead();
  ZipComponent.Extract(wanted);

  // Every entry joins the record, placed or not: the record tells what
  // the archive holds, and the log view shows which of its files are in
  // the game. Only a name that the log's fields and lines cannot hold, or
  // that names no file, stays out. (A package's own setup files are never
  // installed, and nothing is said.)
  for (int i = 0; i < ZipComponent.Count(); ++i) {
    const zip::ZipDirEntry& entry = ZipComponent.DirEntry(i);
    if (entry.SetupFile) continue;
    const std::string name = installer::EntryFileName(entry.FileName);
    if (installer::IsInstallableName(name)) recorded_.emplace_back(name, dates::DateText(entry.DateTime()));
  }

  RecordText = archiveFields;
  for (size_t k = 0; k < recorded_.size(); ++k)
    installer::AddRecordPiece(RecordText, PrimaryPlaced, recorded_[k].first, recorded_[k].second,
                              k + 1 == recorded_.size());

  // Its staged files go with the next archive's or at the run's end.
  if (!BeginReceipt()) return false;
  for (int i = 0; i < ZipComponent.Count(); ++i) {
    if (ZipComponent.DirEntry(i).SetupFile) continue;
    placedNow_ = false;
    keptNow_ = false;
    const bool inGame = HandleEntry(i);
    NoteReceiptOutcome(i, inGame);
    CountEntry(i, inGame);
  }
  try {
    EndReceipt();
  } catch (const std::exception& e) {
    // Files placed without a receipt would be uninstalled by the older
    // rule: they go again, with the record.
    ReportFailure(e.what());
    receipts::UndoUnrecordedInstall(setup_.logPath, setup_.gameRoot, receiptPath_, receipt_);
    return false;
  }

  // The install log is the main thread's: renaming runs rewrite it there.
  bool logged = false;
  std::string failure;
  Step([&] {
    try {
      log_->Refresh();
      if (!log_->HasSameRecord(RecordText)) log_->Append(RecordText);
      logged = true;
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  if (!failure.empty()) {
    ReportFailure(failure);
    // Without its record the archive could never be uninstalled the way
    // it went in, and the files it replaced would be lost with the receipt:
    // it is taken out of the game again, as after a killed run.
    receipts::UndoUnrecordedInstall(setup_.logPath, setup_.gameRoot, receiptPath_, receipt_);
  }
  PrimaryPlaced = false;
  return logged;
}

bool InstallZipThread::BeginReceipt() {
  receipt_ = receipts::Receipt{};
  receiptIndex_.assign(static_cast<size_t>(ZipComponent.Count()), -1);
  receiptDirty_ = false;
  receiptWritten_ = false;
  bool recorded = false;
  Step([&] {
    try {
      log_->Refresh();
      recorded = log_->HasSameRecord(RecordText);
    } catch (const std::exception&) {
      // The append below says what is wrong with the log.
    }
  });
  // The archive installed again unchanged: its receipt is brought up to
  // date where this run does what the first could not (a file it did not
  // place or kept); what the first run placed or replaced stays its. A
  // record from before receipts keeps having none.
  receiptOn_ = receipts::WritingReceipts();
  if (!receiptOn_) return true;
  if (recorded) {
    receiptPath_ = receipts::PathOf(setup_.logPath, RecordText);
    std::optional<receipts::Receipt> first;
    if (!receiptPath_.empty()) first = receipts::Load(receiptPath_);
    if (!first) {
      receiptOn_ = false;
      return true;
    }
    receipt_ = std::move(*first);
    receiptWritten_ = true;
  } else {
    receipt_.record = RecordText;
    receiptPath_ = receipts::NewPathFor(setup_.logPath, RecordText);
  }
  receipt_.run = ::getpid();
  std::string key = text::ExtractFileName(receiptPath_);
  key.resize(key.size() - text::ExtractFileExt(key).size());
  bool changesGame = false;
  using installer::PlanAction;
  for (int i = 0; i < ZipComponent.Count(); ++i) {
    const zip::ZipDirEntry& entry = ZipComponent.DirEntry(i);
    const installer::PlannedEntry& p = plan_.entries[static_cast<size_t>(i)];
    // One receipt entry for each target: a later entry of the same name
    // finds what the first one did.
    if (entry.SetupFile || !installer::IsInstallableName(p.name) || p.action == PlanAction::EarlierOfName) continue;
    receipts::Entry e;
    e.folder = setup_.folders.Of(text::ExtractFileExt(p.name));
    e.name = p.name;
    e.size = static_cast<int64_t>(entry.UncompressedSize);
    e.date = dates::DateText(entry.DateTime());
    bool placesFile = false;
    if (p.folder.empty() || p.action == PlanAction::NotPlaced) {
      e.fate = receipts::Fate::NotPlaced;
    } else if (p.action == PlanAction::New) {
      e.fate = receipts::Fate::Placed;
      placesFile = true;
    } else if (p.action == PlanAction::Replace) {
      e.fate = receipts::Fate::Replaced;
      e.kept = key + "." + std::to_string(i) + "." + p.name;
      // The file about to be replaced, as the store will hold it.
      if (!receipts::Checksum(p.folder + p.name, e.keptSize, e.keptCrc)) e.keptSize = -1;
      placesFile = true;
    } else {
      e.fate = receipts::Fate::Kept;
    }
    auto same = std::find_if(receipt_.entries.begin(), receipt_.entries.end(),
                             [&](const receipts::Entry& r) { return r.SameTarget(e); });
    if (same == receipt_.entries.end()) {
      changesGame = changesGame || placesFile;
      receiptIndex_[static_cast<size_t>(i)] = static_cast<int>(receipt_.entries.size());
      receipt_.entries.push_back(std::move(e));
    } else if (same->fate == receipts::Fate::Kept || same->fate == receipts::Fate::NotPlaced) {
      receiptIndex_[static_cast<size_t>(i)] = static_cast<int>(same - receipt_.entries.begin());
      if (same->fate != e.fate) receiptDirty_ = true;
      changesGame = changesGame || placesFile;
      *same = std::move(e);
    }
  }
  // Nothing is placed before the receipt is written at the end.
  if (!changesGame) return true;
  try {
    receipts::Save(receiptPath_, receipt_);
    receiptWritten_ = true;
  } catch (const std::exception& e) {
    ReportFailure(ArchiveName() + " was not installed: its receipt cannot be written: " + e.what());
    return false;
  }
  return true;
}

bool InstallZipThread::KeepReplacedFile(int index, const std::string& targetPath, std::string& reason) {
  if (!receiptOn_ || !files::FileExists(targetPath)) return true;
  const int k = receiptIndex_[static_cast<size_t>(index)];
  if (k < 0) return true;
  receipts::Entry& e = receipt_.entries[static_cast<size_t>(k)];
  if (e.fate != receipts::Fate::Replaced) {
    // The game's file appeared after the plan was made.
    e.fate = receipts::Fate::Replaced;
    e.kept = text::ExtractFileName(receiptPath_) + "." + std::to_string(index) + "." + e.name;
    receiptDirty_ = true;
  }
  int64_t size = -1;
  uint32_t crc = 0;
  if (!receipts::Checksum(targetPath, size, crc)) {
    reason = "the file it replaces cannot be read";
    return false;
  }
  if (size != e.keptSize || crc != e.keptCrc) {
    e.keptSize = size;
    e.keptCrc = crc;
    receiptDirty_ = true;
  }
  if (!receipts::KeepCopy(setup_.logPath, targetPath, e.kept, &reason)) return false;
  keptNow_ = true;
  return true;
}

void InstallZipThread::NoteReceiptOutcome(int index, bool inGame) {
  if (!receiptOn_) return;
  const int k = receiptIndex_[static_cast<size_t>(index)];
  if (k < 0) return;
  receipts::Entry& e = receipt_.entries[static_cast<size_t>(k)];
  receipts::Fate fate = receipts::Fate::NotPlaced;
  if (placedNow_) {
    fate = keptNow_ ? receipts::Fate::Replaced : receipts::Fate::Placed;
    const std::string target = plan_.entries[static_cast<size_t>(index)].folder + e.name;
    const std::optional<files::FileStat> st = files::StatFile(target);
    const std::string date = installlog::FileDateText(target);
    if (st && (st->size != e.size || date != e.date)) {
      e.size = st->size;
      e.date = date;
      receiptDirty_ = true;
    }
  } else {
    if (keptNow_) files::DeleteFile(receipts::StoreOf(setup_.logPath) + e.kept);
    if (inGame) fate = receipts::Fate::Kept;
  }
  if (fate != e.fate) {
    e.fate = fate;
    receiptDirty_ = true;
  }
  if (fate != receipts::Fate::Replaced && !e.kept.empty()) {
    e.kept.clear();
    e.keptSize = -1;
    e.keptCrc = 0;
  }
}

void InstallZipThread::EndReceipt() {
  if (!receiptOn_ || (receiptWritten_ && !receiptDirty_)) return;
  receipts::Save(receiptPath_, receipt_);
  receiptWritten_ = true;
}

// While this archive is written, placed and recorded, the second thread
// may already inflate the next archive's entries that a plan made now would
// extract. It is only a guess: the next archive is planned again at its
// turn, after this one's files are placed, and takes only what still fits.
void InstallZipThread::InflateNextArchiveAhead() {
  const size_t next = static_cast<size_t>(CurrentIndex) + 1;
  if (next >= ArchiveList.size()) return;
  try {
    zip::ZipBuilder listing;  // quiet: the next archive speaks at its turn
    if (listing.IsZipSFX(ArchiveList[next]) != zip::ArchiveTestResult::Accepted) return;
    listing.SetZipFileName(ArchiveList[next]);
    if (!listing.Listed() || !listing.OverlappingEntries().empty()) return;
    ZipComponent.InflateNextAhead(listing, installer::PlanInstall(listing, setup_).Wanted());
  } catch (const std::exception&) {
    // A guess that cannot be made costs only the time it would have saved.
  }
}

bool InstallZipThread::PassesBombChecks() {
  const std::vector<int> overlapping = ZipComponent.OverlappingEntries();
  if (!overlapping.empty()) {
    ReportFailure(installer::OverlappingEntryText(ArchiveName(), ZipComponent.DirEntry(overlapping.front()).FileName));
    return false;
  }
  // Every extracted file is staged before any is moved, so the staging
  // folder must hold them all; each target folder must hold each of its
  // files.
  uint64_t total = 0;
  std::map<std::string, std::optional<uint64_t>> targetSpace;
  for (int i = 0; i < ZipComponent.Count(); ++i) {
    const zip::ZipDirEntry& entry = ZipComponent.DirEntry(i);
    const std::string name = installer::EntryFileName(entry.FileName);
    if (entry.SymbolicLink || entry.SetupFile || !installer::IsInstallableName(name)) continue;
    if (plan_.entries[static_cast<size_t>(i)].extract) total += entry.UncompressedSize;
    const std::string folder = installer::TargetFolderOf(setup_, name);
    if (folder.empty()) continue;  // refused when its turn comes
    auto space = targetSpace.find(folder);
    if (space == targetSpace.end()) space = targetSpace.emplace(folder, files::FreeSpace(folder)).first;
    if (space->second && entry.UncompressedSize > *space->second) {
      ReportFailure(installer::NoRoomText(ArchiveName(), entry.FileName, entry.UncompressedSize, folder));
      return false;
    }
  }
  const std::optional<uint64_t> staging = files::FreeSpace(StagingFolder);
  if (staging && total > *staging) {
    ReportFailure(installer::StagingTooSmallText(ArchiveName(), total, StagingFolder));
    return false;
  }
  return true;
}

bool InstallZipThread::HandleEntry(int index) {
  const zip::ZipDirEntry& entry = ZipComponent.DirEntry(index);
  const std::string name = installer::EntryFileName(entry.FileName);
  // A name that is not a bare file name was not extracted; the component
  // has said so.
  if (!text::IsBareFileName(name)) return false;
  const std::string stagedPath = StagingFolder + name;
  auto clearStaged = [&] {
    if (files::FileExists(stagedPath)) files::DeleteFile(stagedPath);
  };
  if (entry.SymbolicLink) {
    ReportFailure(installer::SkippedLinkText(ArchiveName(), entry.FileName));
    return false;
  }
  // A TAB or a line break would break the log's fields and lines.
  if (!installer::IsInstallableName(name)) {
    clearStaged();
    ReportFailure(installer::SkippedNameText(ArchiveName(), name));
    return false;
  }
  const installer::PlannedEntry& plan = plan_.entries.at(static_cast<size_t>(index));
  if (plan.folder.empty()) {
    clearStaged();
    ReportFailure(plan.reason);
    return false;
  }
  const std::string& folder = plan.folder;
  const std::string targetPath = folder + name;
  const zip::ZipBuilder::EntryResult& extracted = ZipComponent.Result(index);

  bool inGame = false;
  std::string reason;
  auto notWritten = [&] { return extracted.written ? "the extracted file is gone" : extracted.reason; };
  using installer::PlanAction;
  try {
    if (!plan.decisionError.empty()) {
      reason = plan.decisionError;
    } else if (!files::DirectoryExists(folder)) {
      reason = "the folder does not exist";
    } else if (plan.action == PlanAction::KeepSettings) {
      inGame = files::FileExists(targetPath);
      keptSettings_.push_back(setup_.folders.Of(text::ExtractFileExt(name)) + "/" + name);
    } else if (plan.action == PlanAction::KeepNewer || plan.action == PlanAction::KeepEqual ||
               plan.action == PlanAction::KeepExisting) {
      // The game's file stays, by the settings; it is there, so it counts.
      inGame = files::FileExists(targetPath);
    } else if (plan.action == PlanAction::EarlierOfName) {
      // The earlier entry of this name took the staged file.
      inGame = files::FileExists(targetPath);
      if (!inGame) reason = notWritten();
    } else if (plan.action == PlanAction::NotPlaced) {
      reason = extracted.reason;
    } else if (staleStaged_.count(name) != 0) {
      reason = "a file of the same name left in " + StagingFolder + " could not be removed";
    } else if (!files::FileExists(stagedPath)) {
      reason = extracted.systemError == ENOSPC ? installer::StagingFullText(StagingFolder) : notWritten();
    } else if (const bool replace = plan.placement == installer::Placement::Replace;
               replace && !KeepReplacedFile(index, targetPath, reason)) {
      // The file it would replace could not be kept: the game's stays.
    } else if (const bool anotherBuild =
                   replace && mapinfo::IsAnotherBuild(mapinfo::FileSource(stagedPath), targetPath);
               installer::PlaceFile(stagedPath, targetPath, replace, &reason, !receiptOn_)) {
      inGame = true;
      placedNow_ = true;
      if (anotherBuild) anotherBuilds_.push_back(name);
    } else if (reason.empty()) {
      reason = std::strerror(errno);
    }
  } catch (const std::exception& e) {
    reason = e.what();
  }
  clearStaged();
  if (!reason.empty()) ReportFailure(installer::NotPlacedText(ArchiveName(), name, folder, reason));
  return inGame;
}

void InstallZipThread::CountEntry(int index, bool inGame) {
  if (placedNow_) {
    ++progress_.placed;
    if (!setup_.mapExtension.empty() &&
        text::SameText(text::ExtractFileExt(ZipComponent.DirEntry(index).BareFileName()), setup_.mapExtension))
      ++progress_.mapsPlaced;
    progress_.bytesWritten += ZipComponent.DirEntry(index).UncompressedSize;
  } else if (inGame) {
    ++progress_.kept;
  } else {
    ++progress_.notPlaced;
  }
  // Within a long archive the bar moves a few times a second, not once per
  // entry: every report is a wait for the main thread.
  if (std::chrono::steady_clock::now() - lastReport_ >= std::chrono::milliseconds(200)) ReportProgress();
}

void InstallZipThread::ReportProgress() {
  lastReport_ = std::chrono::steady_clock::now();
  Step([&] { host_.InstallProgressed(progress_); });
}

void InstallZipThread::ReportUnsupported() {
  const std::string message = installer::UnsupportedArchiveText(ArchiveName());
  result_.Fail(message);
  Step([&] {
    host_.ShowInstallStatus(message);
    host_.ShowInstallMessage(installer::ZipErrorBoxText(ArchiveName(), installer::kUnsupportedArchiveCode, message));
  });
}

void InstallZipThread::ZipMessage(int code, const std::string& text) {
  if (installer::IsZipError(code)) {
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
  failures_.push_back(message);
}
