#pragma once
// The install run: installs a list of archives one after the other on a
// worker thread. Extraction, the placing of the files and the ZIP log are
// the worker's; each archive takes two main-thread steps (show it and check
// for a stop; append its install log record), and messages one each. What
// could not be done is gathered and told in one message at the end.
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/ZipBuilder.h"
#include "install/InstallHost.h"
#include "install/InstallPlan.h"
#include "log/LogFile.h"
#include "log/Receipts.h"
#include "platform/RunLock.h"
#include "platform/Worker.h"

class InstallZipThread final : public Worker {
 public:
  // busyFlag: the window's InstallerState.
  InstallZipThread(InstallHost& host, std::vector<std::string> archivePaths, uint8_t* busyFlag = nullptr);
  ~InstallZipThread() override { Join(); }

 protected:
  void Execute() override;

 private:
  std::string RecordText;
  std::string CurrentArchive;
  std::string StagingFolder;
  int32_t CurrentIndex = 0;
  int32_t ArchiveTotal = 0;
  bool PrimaryPlaced = false;
  zip::ZipBuilder ZipComponent;
  std::vector<std::string> ArchiveList;

  // Waits while another Corvane holds the program folder's run lock;
  // false when the user stopped installing meanwhile.
  bool LockRun();
  // Whether the run may place anything at all: a game is located and its
  // install log, when there is one, can be read.
  bool ReadyToInstall();
  // Returns whether the archive's record went to the install log.
  bool InstallArchive();
  // Whether the archive may be extracted: no entry's data overlaps
  // another's and the files fit on the disks they go to.
  bool PassesBombChecks();
  // Lets the extraction inflate the next archive's entries ahead.
  void InflateNextArchiveAhead();
  // Whether the entry's file is in the game afterwards, placed by this run
  // or found there and kept.
  bool HandleEntry(int index);
  void ReportUnsupported();
  void ZipMessage(int code, const std::string& text);
  // A failure told in the message at the end of the run; the run goes on.
  void ReportFailure(const std::string& message);
  // Counts the entry's fate and tells the window now and then.
  void CountEntry(int index, bool inGame);
  void ReportProgress();
  // The receipt of the current archive: planned and written before the
  // first file is placed (when any is), then brought in line with what
  // happened before the record goes to the log. False when it cannot be
  // written: nothing of the archive is placed then.
  bool BeginReceipt();
  void NoteReceiptOutcome(int index, bool inGame);
  void EndReceipt();
  // Keeps the game's file in the store before the entry replaces it.
  bool KeepReplacedFile(int index, const std::string& targetPath, std::string& reason);
  std::string ArchiveName() const;
  void ClearLeftovers();
  // Removes this run's own staging folder and what is in it.
  void RemoveStagingFolder();

  InstallHost& host_;
  InstallRunSetup setup_;
  // Held from before the log is read until the run's last step.
  std::unique_ptr<runlock::RunLock> runLock_;
  // The current archive's entries decided before extraction.
  installer::InstallPlan plan_;
  // Staged names that an earlier run left behind and that could not be
  // cleared before this archive's extraction: never placed.
  std::set<std::string> staleStaged_;
  // The entries of the current archive's record, in archive order: name
  // and DateText.
  std::vector<std::pair<std::string, std::string>> recorded_;
  // The install log, read once by the run; touched on the main thread only.
  std::unique_ptr<installlog::LogFile> log_;
  std::vector<std::string> failures_;
  std::vector<std::string> anotherBuilds_;  // files that replaced another build of themselves
  bool archiveFailed_ = false;
  bool zipLogFailureShown_ = false;
  InstallProgress progress_;
  bool placedNow_ = false;  // HandleEntry moved the file into the game
  bool keptNow_ = false;    // HandleEntry kept the file it replaced in the store
  // The current archive's receipt; off when the log already records the
  // archive (installed again unchanged: its first receipt stands).
  bool receiptOn_ = false;
  bool receiptDirty_ = false;
  bool receiptWritten_ = false;
  receipts::Receipt receipt_;
  std::string receiptPath_;
  std::vector<int> receiptIndex_;          // listed entry -> its receipt entry, or -1
  std::vector<std::string> keptSettings_;  // "System/UT2003.ini"
  std::chrono::steady_clock::time_point lastReport_;
};
