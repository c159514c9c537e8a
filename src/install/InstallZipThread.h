#pragma once
// The install run: installs a list of archives one after the other on a
// worker thread. Extraction, the placing of the files and the ZIP log are
// the worker's; each archive takes two main-thread steps (show it and check
// for a stop; append its install log record), and messages one each.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "install/InstallHost.h"
#include "platform/Worker.h"
#include "platform/zip/ZipBuilder.h"

class InstallZipThread final : public Worker {
 public:
  InstallZipThread(InstallHost& host, std::vector<std::string> archivePaths);
  ~InstallZipThread() override { Join(); }

  std::string RecordText;
  std::string CurrentArchive;
  std::string StagingFolder;
  int32_t CurrentIndex = 0;
  int32_t ArchiveTotal = 0;
  bool PrimaryPlaced = false;
  zip::ZipBuilder ZipComponent;
  std::vector<std::string> ArchiveList;

 protected:
  void Execute() override;

 private:
  // Returns whether the archive's record went to the install log.
  bool InstallArchive();
  void HandleEntry(int index, bool isLastEntry);
  void ReportUnsupported();
  void ZipMessage(int code, const std::string& text);
  // Shows a failure of the platform in the error box; the run goes on.
  void ReportFailure(const std::string& message);
  std::string ArchiveName() const;

  InstallHost& host_;
  InstallRunSetup setup_;
  // Staged names that an earlier run left behind and that could not be
  // cleared before this archive's extraction: never placed.
  std::set<std::string> staleStaged_;
  bool archiveFailed_ = false;
  bool zipLogFailureShown_ = false;
};
