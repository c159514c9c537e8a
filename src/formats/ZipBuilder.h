#pragma once
// The ZIP component: the archive test, the listing of an archive's central
// directory and flat extraction into one folder, with messages (a code and
// a text) reported through OnMessage. Built on libzip; the archive test is
// our own code. The same component reads the games' installer packages,
// 7-Zip and RAR archives through backends (ArchiveBackend.h), recognising
// each by its signature, so that every caller treats them as ZIP archives.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/zip/CentralDirectory.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"

namespace zip {

class InflateAhead;

// Message codes. 0 and 10502 are informational; every other code is a real
// error that callers show to the user.
enum : int {
  kMsgInputFileMissing = 0,            // "Input file does not exist" (archive test, listing)
  kMsgUnattendedWarning = 10502,       // "Warning - Unattended Extract: possible not all files extracted"
  kMsgArchiveUnreadable = 10101,       // the central directory cannot be read
  kMsgBadEntryName = 10201,            // an entry's bare name is empty, ".", ".." or holds a NUL; skipped
  kMsgEntryDamaged = 10202,            // damaged data or a size that does not match; nothing written
  kMsgEntryBadCrc = 10203,             // checksum mismatch; nothing written
  kMsgEntryEncrypted = 10204,          // encrypted entry (no password support); skipped
  kMsgEntryUnsupportedMethod = 10205,  // compression method we cannot read; skipped
  kMsgEntryWriteFailed = 10206,        // the extracted file cannot be written or dated
  kMsgEntryIsLink = 10207,             // a symbolic-link entry; skipped, never written
};

// The part of a stored name after its last "/", "\" or ":". This is the
// only name an entry is ever written under.
std::string BareEntryName(const std::string& storedName);

// The formats the archive test recognises, by signature.
enum class ArchiveFormat { None, Zip, Package, SevenZip, Rar };

struct ZipDirEntry {
  std::string FileName;  // the stored name, path separators as backslashes, UTF-8 as unzip reads it
  bool SymbolicLink = false;
  bool Encrypted = false;       // extraction skips it: there is no password support
  bool MethodSupported = true;  // false: extraction skips it
  uint64_t CompressedSize = 0;
  uint64_t UncompressedSize = 0;
  uint16_t DosDate = 0, DosTime = 0;  // as stored in the central directory
  // An installer package's own setup file (System\Manifest.*): listed, but
  // never extracted nor installed over the game's.
  bool SetupFile = false;
  dates::LocalTime DateTime() const;  // the DOS date-time as a wall-clock time
  std::string BareFileName() const { return BareEntryName(FileName); }
};

class ZipBuilder {
 public:
  using MessageHandler = std::function<void(int code, const std::string& text)>;

  // ExtrDirNames is accepted but never recreates folders: for safety every
  // entry is written flat, under its bare file name.
  enum ExtrOption { ExtrOverWrite = 1, ExtrDirNames = 2 };

  MessageHandler OnMessage;
  bool Unattended = true;
  std::string ExtrBaseDir;  // ends with a delimiter
  int ExtrOptions = ExtrOverWrite;

  // 1 when the file is an archive the component reads (a ZIP archive, plain
  // or self-extracting, an installer package, a 7-Zip or RAR archive), by
  // its signature; 0 when it is not; negative (after the message "Input file does not exist") when it
  // cannot be opened.
  int IsZipSFX(const std::string& path);
  // The same test, also giving the size and last-write time of the file it
  // opened (when it could open it), so that a caller listing the files it
  // tests needs no look of its own at each.
  int IsZipSFX(const std::string& path, files::FileStat& opened);

  // Setting the name lists the archive's central directory (folder-only
  // entries left out); a file that cannot be listed gives no entry.
  void SetZipFileName(const std::string& path);
  // Whether the last listing could read the central directory.
  bool Listed() const { return listed_; }
  // Listed entries whose data overlap another entry's (an archive bomb).
  std::vector<int> OverlappingEntries() const;
  const std::string& ZipFileName() const { return zipFileName_; }
  // The format of the listed file.
  ArchiveFormat Format() const { return format_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const ZipDirEntry& DirEntry(int index) const { return entries_.at(static_cast<size_t>(index)); }

  // Extracts every entry of the listed archive into ExtrBaseDir under its
  // bare file name; returns the number of files written. Each file is
  // written beside its target and renamed into place, so a failed entry
  // never leaves a partial file; its last-write time is the entry's date.
  int Extract();
  // The same for the entries whose flag is set (an empty vector means every
  // entry); the others are not inflated and their results say not written.
  // Entries that extraction would refuse whatever their data (no usable
  // name, a link, encrypted, an unsupported method) are still reported.
  int Extract(const std::vector<bool>& wanted);

  // Lets the next Extract go on, once this archive's entries are inflated,
  // to inflating the entries of `next` (an archive listed ahead) that
  // `wanted` names, while this one is written and the caller places and
  // records its files. An Extract of that archive takes what is ready if
  // the archive is still listed the same; what it no longer wants is
  // dropped, what was not inflated ahead is read as usual.
  void InflateNextAhead(const ZipBuilder& next, const std::vector<bool>& wanted);

  // What the last Extract did with each listed entry.
  struct EntryResult {
    bool written = false;
    std::string reason;   // why not, when not
    int systemError = 0;  // errno of a failed write, else 0
  };
  const EntryResult& Result(int index) const { return results_.at(static_cast<size_t>(index)); }
  // Reads one listed entry into memory, without writing anything; false
  // when it is damaged, encrypted, a link, or larger than `limit` bytes.
  bool ReadEntry(int index, uint64_t limit, std::string& out) const;

 private:
  void Message(int code, const std::string& text) const;
  // The wanted entries that can be inflated whole in memory (the others
  // stream); empty when there are none.
  std::vector<bool> InMemoryEntries(const std::vector<bool>& wanted) const;
  // The same for the formats that a backend reads.
  void ListWithBackend();
  int ExtractWithBackend(const std::vector<bool>& wanted);
  bool ReadEntryWithBackend(int index, uint64_t limit, std::string& out) const;

  std::string zipFileName_;
  std::vector<ZipDirEntry> entries_;
  std::vector<uint64_t> indexes_;  // the libzip index of each listed entry
  // Our own reading of each listed entry, when it agrees with libzip's;
  // empty otherwise (every entry then streams through libzip).
  std::vector<CentralEntry> central_;
  std::vector<EntryResult> results_;
  std::vector<int> overlapping_;
  uint64_t shift_ = 0;  // the program stub that the archive's offsets leave out
  bool listed_ = false;
  ArchiveFormat format_ = ArchiveFormat::None;
  // The archive to inflate after this one, and its inflating once begun.
  struct NextArchive {
    std::string path;
    std::vector<CentralEntry> central;
    std::vector<bool> chosen;
  };
  std::optional<NextArchive> next_;
  std::shared_ptr<InflateAhead> inflatingNext_;
};

}  // namespace zip
