// An install log from a stranger: every look-up, the tree and the dates.
// Each line of the log is found again as itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "log/InstallLog.h"
#include "log/LogTree.h"
#include "platform/LocalDates.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::string text = provider.ConsumeRandomLengthString(32);
  const std::string content = provider.ConsumeRemainingBytesAsString();
  const std::string path = fuzzsupport::Scratch() + "Install.log";
  fuzzsupport::WriteBytes(path, content);

  std::vector<std::string> lines;
  installlog::LoadInstallLog(path, lines);
  installlog::FindFileRecord(path, text);
  installlog::HasSameRecord(path, text);
  installlog::FindArchiveRecord(path, text);
  installlog::CountRecordsContaining(path, text);
  installlog::RecordedFileDate(path, text, text);

  std::vector<std::string> tree, fileList;
  size_t checked = 0;
  for (const auto& line : lines) {
    installlog::AppendTreeLines(line, tree);
    installlog::RecordFileList(line, fileList, false);
    installlog::RecordFileList(line, fileList, true);
    installlog::RecordArchiveName(line);
    installlog::RecordedFileDateIn(line, text);
    for (const auto& field : installlog::SplitRecordFields(line)) {
      installlog::RecordedFileDateIn(line, field);
      if (const auto when = dates::ParseDateText(field)) {
        const std::string written = dates::DateText(*when);
        const auto again = dates::ParseDateText(written);
        FUZZ_CHECK(again && *again == *when, field + " -> " + written);
      }
    }
    // The look-ups read the file afresh; a few lines are enough to see
    // that a line is found as itself.
    if (!line.empty() && checked++ < 4) {
      FUZZ_CHECK(installlog::HasSameRecord(path, line), line);
      FUZZ_CHECK(!installlog::FindFileRecord(path, line).empty(), line);
    }
  }
  return 0;
}
