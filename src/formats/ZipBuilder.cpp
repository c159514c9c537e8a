// The component's listing and the reading of single entries, the same for
// every format: the backend of the file's format lists it and reads it.
#include "formats/ZipBuilder.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "formats/ArchiveBackend.h"
#include "formats/redirect/RedirectFile.h"
#include "platform/Files.h"

namespace zip {

// A DOS date-time read by the local zone gives back the stored fields when
// turned back by the same zone.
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

bool IsUsableEntryName(const std::string& bareName) {
  if (bareName.empty() || bareName == "." || bareName == "..") return false;
  return std::none_of(bareName.begin(), bareName.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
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

std::string ZipBuilder::RefusalOf(const ZipDirEntry& entry, int& code) {
  if (!IsUsableEntryName(entry.BareFileName())) {
    code = kMsgBadEntryName;
    return "Entry without a usable file name skipped";
  }
  // A link's stored bytes are its target's name: never a file of the game.
  if (entry.SymbolicLink) {
    code = kMsgEntryIsLink;
    return "Symbolic link skipped";
  }
  if (entry.Encrypted) {
    code = kMsgEntryEncrypted;
    return "Encrypted entry skipped";
  }
  if (!entry.MethodSupported) {
    code = kMsgEntryUnsupportedMethod;
    return "Unsupported compression method";
  }
  return {};
}

std::shared_ptr<ArchiveBackend> MakeBackend(ArchiveFormat format, const std::string& path) {
  auto fileTime = [&] {
    const auto stat = files::StatFile(path);
    return stat ? stat->mtimeSec : int64_t{0};
  };
  switch (format) {
    case ArchiveFormat::Package: return MakePackageBackend(path, fileTime());
    case ArchiveFormat::SevenZip:
    case ArchiveFormat::Rar: return MakeLibarchiveBackend(format, path, fileTime());
    case ArchiveFormat::Redirect: return MakeRedirectBackend(path, fileTime());
    default: return MakeZipBackend(path);
  }
}

namespace {

// A member stored as a redirect file is listed as the file it holds, when
// that has a name extraction may write.
void ListAsUnpacked(ZipDirEntry& entry) {
  if (entry.SetupFile) return;
  const std::string bare = entry.BareFileName();
  const auto kind = redirect::KindOfName(bare);
  const std::string content = redirect::ContentName(bare);
  if (!kind || content.empty() || !IsUsableEntryName(content)) return;
  entry.PackedName = entry.FileName;
  entry.FileName.resize(entry.FileName.size() - (bare.size() - content.size()));
}

}  // namespace

void ZipBuilder::SetZipFileName(const std::string& path) {
  zipFileName_ = path;
  entries_.clear();
  results_.clear();
  overlapping_.clear();
  listed_ = false;
  format_ = DetectArchiveFormat(path);
  // A file of one format named as another is not read by the wrong rules;
  // a file named as a ZIP archive is left to libzip to judge.
  if (format_ == ArchiveFormat::None && FormatNamedBy(path) != ArchiveFormat::Zip) {
    Message(kMsgArchiveUnreadable, "Unable to read the archive: it is not an archive of the kind its name says");
    return;
  }
  std::shared_ptr<ArchiveBackend> previous = std::move(backend_);
  std::shared_ptr<ArchiveBackend> backend = MakeBackend(format_, path);
  std::vector<BackendMember> members;
  ReadFailure failure;
  if (!backend->List(members, failure)) {
    Message(failure.code, failure.message.empty() ? failure.what : failure.message);
    return;
  }
  if (previous) backend->TakeOver(*previous);
  backend_ = std::move(backend);
  listed_ = true;
  entries_.reserve(members.size());
  for (BackendMember& member : members) {
    if (member.overlapping) overlapping_.push_back(static_cast<int>(entries_.size()));
    // A one-file redirect archive lists what it holds already.
    if (format_ != ArchiveFormat::Redirect) ListAsUnpacked(member.entry);
    entries_.push_back(std::move(member.entry));
  }
}

std::vector<int> ZipBuilder::OverlappingEntries() const { return overlapping_; }

void ZipBuilder::InflateNextAhead(const ZipBuilder& next, const std::vector<bool>& wanted) {
  if (!backend_ || !next.listed_ || !next.backend_ || wanted.empty()) return;
  // Only what extraction would read at all.
  std::vector<bool> readable(next.entries_.size());
  for (size_t k = 0; k < readable.size(); ++k) {
    int code = 0;
    readable[k] =
        k < wanted.size() && wanted[k] && !next.entries_[k].SetupFile && RefusalOf(next.entries_[k], code).empty();
  }
  backend_->ReadNextAhead(*next.backend_, readable);
}

bool ZipBuilder::ReadEntry(int index, uint64_t limit, std::string& out) const {
  out.clear();
  if (!backend_ || index < 0 || static_cast<size_t>(index) >= entries_.size()) return false;
  const size_t at = static_cast<size_t>(index);
  const ZipDirEntry& entry = entries_[at];
  if (entry.SymbolicLink || entry.Encrypted || !entry.MethodSupported || entry.UncompressedSize > limit) return false;
  std::vector<bool> wanted(entries_.size(), false);
  wanted[at] = true;
  bool ok = false;
  const ArchiveBackend::Outcome outcome = backend_->Stream(
      wanted,
      [&](size_t, MemberData& data) {
        out.resize(static_cast<size_t>(entry.UncompressedSize));
        uint64_t total = 0;
        ReadFailure failure;
        // One byte more than the entry claims: data longer than its size is damage.
        char probe;
        for (;;) {
          const bool full = total == entry.UncompressedSize;
          const int64_t n =
              full ? data.Read(&probe, 1, failure) : data.Read(&out[total], entry.UncompressedSize - total, failure);
          if (n < 0 || (full && n > 0)) return;
          if (n == 0) break;
          total += static_cast<uint64_t>(n);
        }
        ok = total == entry.UncompressedSize;
      },
      false);
  if (ok && outcome.readThrough && entry.Packed()) {
    std::string content, error;
    ok = UnpackRedirectFile(BareEntryName(entry.PackedName), out, content, error, limit);
    out = std::move(content);
  }
  if (!ok || !outcome.readThrough) out.clear();
  return ok && outcome.readThrough;
}

}  // namespace zip
