#pragma once
// The ZIP component: the archive test, the listing of an archive's central
// directory and flat extraction into one folder, with messages (a code and
// a text) reported through OnMessage. The same component reads the games'
// installer packages, 7-Zip and RAR archives, and takes a download
// redirect's .uz2 or .uz file for an archive of the one file it holds: each
// format is a backend
// (ArchiveBackend.h) chosen by the file's extension and checked by its
// signature, and one extraction loop applies the same rules to all, so
// that every caller treats them as ZIP archives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/LocalDates.h"

namespace zip {

class ArchiveBackend;

// Message codes. 0, 1 and 10502 are informational; every other code is a
// real error that callers show to the user.
enum : int {
  kMsgInputFileMissing = 0,            // "Input file does not exist" (archive test, listing)
  kMsgInformation = 1,                 // a note of the component; none of our backends sends it
  kMsgUnattendedWarning = 10502,       // "Warning - Unattended Extract: possible not all files extracted"
  kMsgArchiveUnreadable = 10101,       // the central directory cannot be read
  kMsgBadEntryName = 10201,            // a bare name empty, ".", ".." or with a control character; skipped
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

// Whether extraction may write an entry under this bare name: not empty,
// not "." or "..", and no control character (a NUL would end the name the
// file system is given; the others would land in the install log's lines).
bool IsUsableEntryName(const std::string& bareName);

// The formats the archive test recognises.
enum class ArchiveFormat { None, Zip, Package, SevenZip, Rar, Redirect };

// The archive test's answer.
enum class ArchiveTestResult {
  Accepted = 1,     // an archive of the format its extension names
  Refused = 0,      // anything else
  CannotOpen = -1,  // after the message "Input file does not exist"
};

struct ZipDirEntry {
  std::string FileName;  // the stored name, path separators as backslashes, UTF-8 as unzip reads it
  bool SymbolicLink = false;
  bool Encrypted = false;       // extraction skips it: there is no password support
  bool MethodSupported = true;  // false: extraction skips it
  uint64_t CompressedSize = 0;
  // False where the format does not tell a member's packed size (a member
  // of a solid block): CompressedSize is then 0 and means nothing.
  bool CompressedSizeKnown = true;
  uint64_t UncompressedSize = 0;
  uint16_t DosDate = 0, DosTime = 0;  // as stored in the central directory
  // An installer package's own setup file (System\Manifest.*): listed, but
  // never extracted nor installed over the game's.
  bool SetupFile = false;
  // A member stored as a redirect file (".uz2", ".uz", as the games' discs
  // and many map packs ship maps) is installed as the file it holds:
  // FileName is then its stored name less the suffix, and this the stored
  // name. Its sizes are the member's own until Extract has unpacked it,
  // when UncompressedSize becomes the unpacked file's.
  std::string PackedName;
  bool Packed() const { return !PackedName.empty(); }
  dates::LocalTime DateTime() const;  // the DOS date-time as a wall-clock time
  std::string BareFileName() const { return BareEntryName(FileName); }
};

class ZipBuilder {
 public:
  using MessageHandler = std::function<void(int code, const std::string& text)>;

  // Every entry is written flat, under its bare file name: folders stored
  // in an archive are never recreated.
  enum ExtrOption { ExtrOverWrite = 1 };

  MessageHandler OnMessage;
  bool Unattended = true;
  std::string ExtrBaseDir;  // ends with a delimiter
  int ExtrOptions = ExtrOverWrite;

  // Accepted when the file is an archive of the format its extension names:
  // ".zip" and ".exe" a ZIP archive, plain or self-extracting, by its end
  // record; ".7z" and ".rar" by their signatures; ".umod", ".ut2mod" and
  // ".ut4mod" an installer package by its trailer; ".uz" by its signature
  // and ".uz2" by the header of its first chunk. Any other pairing is
  // refused.
  ArchiveTestResult IsZipSFX(const std::string& path);
  // The same test, also giving the size and last-write time of the file it
  // opened (when it could open it), so that a caller listing the files it
  // tests needs no look of its own at each.
  ArchiveTestResult IsZipSFX(const std::string& path, files::FileStat& opened);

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

  // Lets the next Extract go on, once this archive's entries are read, to
  // reading the entries of `next` (an archive listed ahead) that `wanted`
  // names, where the format can, while this one is written and the caller
  // places and records its files. An Extract of that archive takes what is
  // ready if the archive is still listed the same; what it no longer wants
  // is dropped, what was not read ahead is read as usual.
  void InflateNextAhead(const ZipBuilder& next, const std::vector<bool>& wanted);

  // What the last Extract did with each listed entry.
  struct EntryResult {
    bool written = false;
    std::string reason;   // why not, when not
    int systemError = 0;  // errno of a failed write, else 0
  };
  const EntryResult& Result(int index) const { return results_.at(static_cast<size_t>(index)); }
  // Reads one listed entry into memory, without writing anything (a packed
  // one unpacked); false when it is damaged, encrypted, a link, or larger
  // than `limit` bytes.
  bool ReadEntry(int index, uint64_t limit, std::string& out) const;

 private:
  void Message(int code, const std::string& text) const;
  // Why extraction refuses an entry whatever its data, with the message
  // code; an empty text when it does not.
  static std::string RefusalOf(const ZipDirEntry& entry, int& code);

  std::string zipFileName_;
  std::vector<ZipDirEntry> entries_;
  std::vector<EntryResult> results_;
  std::vector<int> overlapping_;
  bool listed_ = false;
  ArchiveFormat format_ = ArchiveFormat::None;
  // The backend that listed the archive; it reads the data too. Shared, so
  // that a copy of the component reads the same listing.
  std::shared_ptr<ArchiveBackend> backend_;
};

}  // namespace zip
