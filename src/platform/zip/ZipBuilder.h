#pragma once
// The ZIP component: the archive test, the listing of an archive's central
// directory and flat extraction into one folder, with messages (a code and
// a text) reported through OnMessage. Built on libzip; the archive test is
// our own code.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/LocalDates.h"

namespace zip {

// Message codes.
enum : int {
  kMsgUnattendedWarning = 10502,  // "Warning - Unattended Extract: possible not all files extracted"
};

struct ZipDirEntry {
  std::string FileName;  // the stored name, path separators as backslashes
  uint64_t CompressedSize = 0;
  uint64_t UncompressedSize = 0;
  uint16_t DosDate = 0, DosTime = 0;  // as stored in the central directory
  dates::LocalTime DateTime() const;  // the DOS date-time as a wall-clock time
};

class ZipBuilder {
 public:
  using MessageHandler = std::function<void(int code, const std::string& text)>;

  enum ExtrOption { ExtrOverWrite = 1, ExtrDirNames = 2 };

  MessageHandler OnMessage;
  bool Unattended = true;
  std::string ExtrBaseDir;  // ends with a delimiter
  int ExtrOptions = ExtrOverWrite;

  // 1 when the file is a ZIP archive, plain or self-extracting; 0 when it is
  // not; negative (after the message "Input file does not exist") when it
  // cannot be opened.
  int IsZipSFX(const std::string& path);

  // Setting the name lists the archive's central directory (folder-only
  // entries left out); a file that cannot be listed gives no entry.
  void SetZipFileName(const std::string& path);
  const std::string& ZipFileName() const { return zipFileName_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const ZipDirEntry& DirEntry(int index) const { return entries_.at(static_cast<size_t>(index)); }

  // Extracts every entry of the listed archive into ExtrBaseDir under its
  // bare file name; returns the number of files written.
  int Extract();

 private:
  std::string zipFileName_;
  std::vector<ZipDirEntry> entries_;
};

}  // namespace zip
