// Listing and flat extraction, on libzip.
#include "formats/ZipBuilder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include "formats/ArchiveBackend.h"
#include "formats/StagedFile.h"
#include "formats/zip/CentralDirectory.h"
#include "formats/zip/EntryInflater.h"
#include "formats/zip/LibzipArchive.h"
#include "platform/Files.h"

namespace zip {
namespace {

constexpr size_t kExtractBufferSize = 1 << 20;

bool IsFolderName(const std::string& name) { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }

// A message code and the words that come before the entry's name.
struct EntryFailure {
  int code;
  std::string what;
};

EntryFailure FailureOf(const libzip::Error& error) {
  switch (error.failure) {
    case libzip::Failure::BadCrc: return {kMsgEntryBadCrc, "CRC error"};
    case libzip::Failure::Encrypted: return {kMsgEntryEncrypted, "Encrypted entry skipped"};
    case libzip::Failure::UnsupportedMethod: return {kMsgEntryUnsupportedMethod, "Unsupported compression method"};
    default: return {kMsgEntryDamaged, "Damaged entry (" + error.text + ")"};
  }
}

}  // namespace

// libzip hands out the DOS date-time already turned into a time_t by the
// local zone; turning it back by the same zone gives the stored fields.
void ToDosDateTime(int64_t mtime, uint16_t& dosDate, uint16_t& dosTime) {
  time_t t = static_cast<time_t>(mtime);
  struct tm tm {};
  if (!localtime_r(&t, &tm) || tm.tm_year + 1900 < 1980 || tm.tm_year + 1900 > 2107) {
    dosDate = (1 << 5) | 1;  // 1980-01-01, the earliest date the format holds
    dosTime = 0;
    return;
  }
  dosDate = static_cast<uint16_t>(((tm.tm_year + 1900 - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  dosTime = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

std::string BareEntryName(const std::string& storedName) {
  size_t cut = storedName.find_last_of("/\\:");
  return cut == std::string::npos ? storedName : storedName.substr(cut + 1);
}

dates::LocalTime ZipDirEntry::DateTime() const {
  int year = 1980 + (DosDate >> 9);
  int month = std::clamp((DosDate >> 5) & 15, 1, 12);
  int day = std::max(DosDate & 31, 1);
  int hour = std::min(DosTime >> 11, 23);
  int minute = std::min((DosTime >> 5) & 63, 59);
  int second = std::min((DosTime & 31) * 2, 59);
  return dates::FromParts(year, month, day, hour, minute, second);
}

void ZipBuilder::Message(int code, const std::string& text) const {
  if (OnMessage) OnMessage(code, text);
}

namespace {

std::unique_ptr<libzip::Archive> OpenArchive(const std::string& path, uint64_t start,
                                             const ZipBuilder::MessageHandler& report) {
  libzip::Error error;
  auto archive = libzip::Archive::Open(path, error, start);
  if (!archive && report) {
    if (error.failure == libzip::Failure::FileMissing)
      report(kMsgInputFileMissing, "Input file does not exist");
    else
      report(kMsgArchiveUnreadable, "Unable to read the archive: " + error.text);
  }
  return archive;
}

}  // namespace

void ZipBuilder::SetZipFileName(const std::string& path) {
  zipFileName_ = path;
  entries_.clear();
  indexes_.clear();
  central_.clear();
  results_.clear();
  overlapping_.clear();
  listed_ = false;
  format_ = DetectArchiveFormat(path);
  if (format_ != ArchiveFormat::Zip && format_ != ArchiveFormat::None) {
    ListWithBackend();
    return;
  }
  const CentralDirectory directory = ReadCentralDirectory(path);
  shift_ = directory.read ? directory.shift : 0;
  auto archive = OpenArchive(path, shift_, OnMessage);
  if (!archive) return;
  listed_ = true;

  uint64_t count = archive->Count();
  // Our own reading gives the names as unzip does and tells links; libzip's
  // serves when the two do not agree on the entries.
  const bool ours = directory.read && directory.entries.size() == count;
  std::vector<size_t> overlapping;
  if (ours) overlapping = zip::OverlappingEntries(directory.entries);
  entries_.reserve(count);
  indexes_.reserve(count);
  libzip::EntryInfo info;
  for (uint64_t i = 0; i < count; ++i) {
    if (!archive->Stat(i, info)) continue;
    if (ours) info.name = directory.entries[i].name;
    if (IsFolderName(info.name)) continue;
    if (std::find(overlapping.begin(), overlapping.end(), i) != overlapping.end())
      overlapping_.push_back(static_cast<int>(entries_.size()));
    ZipDirEntry entry;
    entry.SymbolicLink = ours && directory.entries[i].symbolicLink;
    entry.FileName = std::move(info.name);
    std::replace(entry.FileName.begin(), entry.FileName.end(), '/', '\\');
    entry.Encrypted = info.encrypted;
    entry.MethodSupported = info.methodSupported;
    entry.CompressedSize = info.compressedSize;
    entry.UncompressedSize = info.size;
    ToDosDateTime(info.mtime, entry.DosDate, entry.DosTime);
    entries_.push_back(std::move(entry));
    indexes_.push_back(i);
    if (ours) central_.push_back(directory.entries[i]);
  }
}

std::vector<int> ZipBuilder::OverlappingEntries() const { return overlapping_; }

int ZipBuilder::Extract() { return Extract({}); }

std::vector<bool> ZipBuilder::InMemoryEntries(const std::vector<bool>& wanted) const {
  if (central_.size() != entries_.size()) return {};
  std::vector<bool> chosen(entries_.size());
  bool anyChosen = false;
  for (size_t k = 0; k < entries_.size(); ++k) {
    const ZipDirEntry& e = entries_[k];
    const std::string bare = e.BareFileName();
    const bool isWanted = wanted.empty() || (k < wanted.size() && wanted[k]);
    chosen[k] = isWanted && !e.SymbolicLink && !e.Encrypted && e.MethodSupported && !bare.empty() && bare != "." &&
                bare != ".." && bare.find('\0') == std::string::npos && FitsInMemory(central_[k]);
    anyChosen = anyChosen || chosen[k];
  }
  if (!anyChosen) chosen.clear();
  return chosen;
}

void ZipBuilder::InflateNextAhead(const ZipBuilder& next, const std::vector<bool>& wanted) {
  next_.reset();
  if (next.format_ != ArchiveFormat::Zip && next.format_ != ArchiveFormat::None) return;
  if (!next.listed_ || wanted.empty()) return;
  std::vector<bool> chosen = next.InMemoryEntries(wanted);
  if (chosen.empty()) return;
  next_ = NextArchive{next.zipFileName_, next.central_, std::move(chosen)};
}

int ZipBuilder::Extract(const std::vector<bool>& wanted) {
  if (format_ != ArchiveFormat::Zip && format_ != ArchiveFormat::None) return ExtractWithBackend(wanted);
  results_.assign(entries_.size(), EntryResult{false, "The archive cannot be read", 0});
  if (Unattended) Message(kMsgUnattendedWarning, "Warning - Unattended Extract: possible not all files extracted");
  if (entries_.empty()) return 0;
  auto isWanted = [&](size_t k) { return wanted.empty() || (k < wanted.size() && wanted[k]); };
  bool any = false;
  for (size_t k = 0; k < entries_.size() && !any; ++k) any = isWanted(k);
  // With nothing to inflate the archive is not read again; the entries
  // refused whatever their data are still reported below.
  std::unique_ptr<libzip::Archive> archive;
  if (any) {
    archive = OpenArchive(zipFileName_, shift_, OnMessage);
    if (!archive) return 0;
  }

  // The wanted entries that can be read whole are inflated on a second
  // thread while the ones before are written; the rest (and any it cannot
  // vouch for) stream through libzip below. Some may have been inflated
  // already, while the archive before was written.
  std::shared_ptr<InflateAhead> ahead;
  if (inflatingNext_ && any && inflatingNext_->Reads(zipFileName_, central_)) ahead = inflatingNext_;
  inflatingNext_.reset();
  if (!ahead && any) {
    std::vector<bool> chosen = InMemoryEntries(wanted);
    if (!chosen.empty()) ahead = std::make_shared<InflateAhead>(zipFileName_, central_, std::move(chosen));
  }
  // The archive after this one starts once this one's entries are all
  // inflated, with a smaller share of memory, as this one is still held.
  if (next_ && next_->path != zipFileName_) {
    inflatingNext_ = std::make_shared<InflateAhead>(next_->path, std::move(next_->central), std::move(next_->chosen),
                                                    InflateAhead::kAheadBytes / 2, ahead ? ahead->Finished() : nullptr);
  }
  next_.reset();

  std::unique_ptr<char[]> buffer(new char[kExtractBufferSize]);
  const EntryFailure writeFailure{kMsgEntryWriteFailed, "Unable to write the file"};
  int written = 0;
  std::string data;
  for (size_t k = 0; k < entries_.size(); ++k) {
    const ZipDirEntry& entry = entries_[k];
    EntryResult& result = results_[k];
    result.reason.clear();
    // Taken first, also when the entry is then skipped, so that what the
    // second thread holds never holds it up.
    const bool inMemory = ahead && ahead->Chosen(k) && ahead->Take(k, data);
    auto fail = [&](const EntryFailure& failure) {
      if (result.reason.empty()) result.reason = failure.what;
      Message(failure.code, failure.what + ": " + entry.FileName);
    };
    // A write failure keeps the system's reason and the folder written to.
    auto failWrite = [&](int systemError) {
      result.systemError = systemError;
      result.reason = std::string(std::strerror(systemError)) + " (" + ExtrBaseDir + ")";
      fail({kMsgEntryWriteFailed, "Unable to write the file (" + result.reason + ")"});
    };

    std::string bare = entry.BareFileName();
    // A NUL byte would end the name the file system is given: the file
    // would land under another name than the one reported and recorded.
    if (bare.empty() || bare == "." || bare == ".." || bare.find('\0') != std::string::npos) {
      fail({kMsgBadEntryName, "Entry without a usable file name skipped"});
      continue;
    }
    std::string target = ExtrBaseDir + bare;
    // A whole staged file takes the entry's date and its bare name.
    auto place = [&](StagedFile& staged) {
      if (!files::SetFileTime(staged.Path(), dates::ToUnixTime(entry.DateTime())) || !staged.MoveTo(target)) {
        fail(writeFailure);
        return;
      }
      result.written = true;
      ++written;
    };
    if (!(ExtrOptions & ExtrOverWrite) && files::FileExists(target)) {
      result.reason = "A file of that name is there already";
      continue;
    }
    // A link's stored bytes are its target's name: never a file of the game.
    if (entry.SymbolicLink) {
      fail({kMsgEntryIsLink, "Symbolic link skipped"});
      continue;
    }

    if (entry.Encrypted) {
      fail({kMsgEntryEncrypted, "Encrypted entry skipped"});
      continue;
    }
    if (!entry.MethodSupported) {
      fail({kMsgEntryUnsupportedMethod, "Unsupported compression method"});
      continue;
    }
    if (!isWanted(k)) {
      result.reason = "Not extracted";
      continue;
    }
    if (inMemory) {
      if (files::FaultInjected(files::FileOp::Write, target)) {
        failWrite(files::InjectedErrno());
        continue;
      }
      StagedFile staged(ExtrBaseDir);
      if (!staged.IsOpen()) {
        failWrite(errno);
        continue;
      }
      const bool wrote = WriteAll(staged.Fd(), data.data(), data.size());
      // A kill here leaves a partial file in the staging folder.
      files::StoppingPoint();
      if (!wrote || !staged.Close()) {
        failWrite(errno);
        continue;
      }
      place(staged);
      continue;
    }

    libzip::EntryInfo info;
    libzip::Error error;
    if (!archive->Stat(indexes_[k], info)) {
      fail({kMsgEntryDamaged, "Damaged entry"});
      continue;
    }
    if (files::FaultInjected(files::FileOp::Write, target)) {
      failWrite(files::InjectedErrno());
      continue;
    }
    auto reader = archive->OpenEntry(indexes_[k], error);
    if (!reader) {
      fail(FailureOf(error));
      continue;
    }

    StagedFile staged(ExtrBaseDir);
    if (!staged.IsOpen()) {
      failWrite(errno);
      continue;
    }
    uint64_t total = 0;
    bool readFailed = false, writeFailed = false;
    for (;;) {
      int64_t n = reader->Read(buffer.get(), kExtractBufferSize, error);
      if (n < 0) {
        readFailed = true;
        break;
      }
      if (n == 0) break;
      total += static_cast<uint64_t>(n);
      // More than the directory declares is a bomb or a damaged entry.
      if (total > info.size) break;
      if (!WriteAll(staged.Fd(), buffer.get(), static_cast<size_t>(n))) {
        writeFailed = true;
        break;
      }
      // A kill here leaves a partial file in the staging folder.
      files::StoppingPoint();
    }
    if (readFailed) {
      fail(FailureOf(error));
      continue;
    }
    if (!writeFailed && total != info.size) {
      fail({kMsgEntryDamaged, "Damaged entry (size does not match)"});
      continue;
    }
    if (writeFailed || !staged.Close()) {
      failWrite(errno);
      continue;
    }
    place(staged);
  }
  return written;
}

bool ZipBuilder::ReadEntry(int index, uint64_t limit, std::string& out) const {
  out.clear();
  if (format_ != ArchiveFormat::Zip && format_ != ArchiveFormat::None) return ReadEntryWithBackend(index, limit, out);
  if (index < 0 || static_cast<size_t>(index) >= entries_.size() || entries_[static_cast<size_t>(index)].SymbolicLink)
    return false;
  auto archive = OpenArchive(zipFileName_, shift_, nullptr);
  if (!archive) return false;
  libzip::EntryInfo info;
  libzip::Error error;
  const uint64_t at = indexes_[static_cast<size_t>(index)];
  if (!archive->Stat(at, info) || info.encrypted || !info.methodSupported || info.size > limit) return false;
  auto reader = archive->OpenEntry(at, error);
  if (!reader) return false;
  out.resize(static_cast<size_t>(info.size));
  uint64_t total = 0;
  // One byte more than the entry claims: data longer than its size is damage.
  char probe;
  for (;;) {
    const bool full = total == info.size;
    const int64_t n = full ? reader->Read(&probe, 1, error) : reader->Read(&out[total], info.size - total, error);
    if (n < 0 || (full && n > 0)) return false;
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
  }
  return total == info.size;
}

}  // namespace zip
