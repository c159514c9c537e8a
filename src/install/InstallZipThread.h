#pragma once
// The install run: installs a list of archives one after the other on a
// worker thread. Every step that reads or changes the main window, the
// settings or the install log runs on the main thread through
// mainthread::Synchronize while the worker waits; extraction and the moves
// of the files into the game run on the worker, so the window stays usable.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/zip/ZipBuilder.h"

class TForm1;

class InstallZipThread {
 public:
  // Starts a run over its own copy of the archive paths; the run ends by
  // itself.
  static void Start(TForm1& form, std::vector<std::string> archivePaths);

  InstallZipThread(TForm1& form, std::vector<std::string> archivePaths);
  void Execute();

  std::string ExistingDate;
  std::string RecordText;
  std::string ZipErrorMessage;
  std::string StagedPath;
  std::string CurrentArchive;
  std::string TargetPath;
  std::string StagingFolder;
  int32_t CurrentIndex = 0;
  int32_t ArchiveTotal = 0;
  int32_t ZipErrorCode = 0;
  int32_t ArchiveCount = 0;
  int32_t KeepInstalling = 0;  // the main window's flag, copied before each archive
  bool SmartInstall = true;
  bool InstallOlder = false;
  bool PrimaryPlaced = false;
  zip::ZipBuilder ZipComponent;
  std::vector<std::string> ArchiveList;

 private:
  void InstallArchive();
  void HandleEntry(int index, bool isLastEntry);
  void ReportUnsupported();
  void ZipMessage(int code, const std::string& text);
  // Shows a failure of the platform in the error box; the run goes on.
  void ReportFailure(const std::string& message);
  std::string ArchiveName() const;

  TForm1& Form1;
  // Staged names that an earlier run left behind and that could not be
  // cleared before this archive's extraction: never placed.
  std::set<std::string> staleStaged_;
  bool zipLogFailureShown_ = false;
};
