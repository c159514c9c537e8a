// The games' installer packages behind the ZIP component. A package stores
// no dates: every member is dated by the package file's own last-write
// time. Members are stored as they are: each is read a piece at a time into
// the extraction's buffer, and the package's checksum is computed over each
// piece while it is still in the processor's cache, before it is written,
// so that the package is read once, front to back; the bytes no member
// covers (the setup files, the directory) are read for the checksum alone.
// A checksum that fails undoes the extraction.
#include <algorithm>
#include <memory>

#include "formats/ArchiveBackend.h"
#include "formats/umod/UmodPackage.h"
#include "platform/ReadOnlyFile.h"

namespace zip {
namespace {

// Small enough that a piece just read is still in the cache when it is
// summed and written.
constexpr size_t kPiece = 256 << 10;

const ReadFailure kUnreadable{kMsgEntryDamaged, "Damaged entry (the package cannot be read)"};

// The checksum of the bytes before the trailer, fed in the package's order
// as the extraction reads them. Bytes below what it has summed (members
// that share data) are not summed twice.
class RunningChecksum {
 public:
  RunningChecksum(const files::ReadOnlyFile& file, uint64_t end) : file_(file), end_(end) {}
  // Bytes read at `offset`.
  void Add(uint64_t offset, const char* data, size_t size) {
    const uint64_t stop = std::min<uint64_t>(offset + size, end_);
    if (!ok_ || offset > summed_ || stop <= summed_) return;
    crc_ = umod::Crc32(data + (summed_ - offset), static_cast<size_t>(stop - summed_), crc_);
    summed_ = stop;
  }
  // Reads and sums what lies between what is summed and `to`.
  void ReadUpTo(uint64_t to) {
    to = std::min(to, end_);
    char piece[16 << 10];
    while (ok_ && summed_ < to) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof piece, to - summed_));
      if (!file_.ReadAt(summed_, n, piece)) {
        ok_ = false;
        return;
      }
      Add(summed_, piece, n);
    }
  }
  // False when the package could not be read to its end.
  bool Result(uint32_t& crc) {
    ReadUpTo(end_);
    crc = crc_;
    return ok_;
  }

 private:
  const files::ReadOnlyFile& file_;
  const uint64_t end_;
  uint64_t summed_ = 0;
  uint32_t crc_ = 0;
  bool ok_ = true;
};

class PackageData final : public MemberData {
 public:
  PackageData(const files::ReadOnlyFile& file, const umod::Entry& entry, RunningChecksum* checksum)
      : file_(file), entry_(entry), checksum_(checksum) {}
  int64_t Read(char* buffer, size_t size, ReadFailure& failure) override {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(std::min(size, kPiece), entry_.size - done_));
    if (n == 0) return 0;
    const uint64_t at = entry_.offset + done_;
    if (!file_.ReadAt(at, n, buffer)) {
      failure = kUnreadable;
      return -1;
    }
    if (checksum_) checksum_->Add(at, buffer, n);
    done_ += n;
    return static_cast<int64_t>(n);
  }

 private:
  const files::ReadOnlyFile& file_;
  const umod::Entry& entry_;
  RunningChecksum* checksum_;
  uint64_t done_ = 0;
};

class PackageBackend final : public ArchiveBackend {
 public:
  PackageBackend(std::string path, int64_t fallbackTime) : path_(std::move(path)), time_(fallbackTime) {}

  bool List(std::vector<BackendMember>& members, ReadFailure& failure) override {
    umod::Package package;
    std::string error;
    if (!umod::ReadFile(path_, package, error)) {
      failure = {kMsgArchiveUnreadable, "The archive cannot be read", "Unable to read the archive: " + error};
      return false;
    }
    uint16_t dosDate = 0, dosTime = 0;
    ToDosDateTime(time_, dosDate, dosTime);
    members.clear();
    members.reserve(package.entries.size());
    for (const umod::Entry& e : package.entries) {
      BackendMember member;
      member.entry.FileName = e.name;
      std::replace(member.entry.FileName.begin(), member.entry.FileName.end(), '/', '\\');
      member.entry.CompressedSize = member.entry.UncompressedSize = e.size;
      member.entry.DosDate = dosDate;
      member.entry.DosTime = dosTime;
      member.entry.SetupFile = e.IsManifest();
      members.push_back(std::move(member));
    }
    // Members that share data would let a small package fill the disk.
    const std::vector<size_t> order = ByOffset(package, std::vector<bool>(package.entries.size(), true));
    uint64_t end = 0;
    size_t endOwner = 0;
    for (size_t k : order) {
      const umod::Entry& e = package.entries[k];
      if (e.size == 0) continue;
      if (e.offset < end) {
        members[k].overlapping = true;
        members[endOwner].overlapping = true;
      }
      if (e.offset + e.size > end) {
        end = e.offset + e.size;
        endOwner = k;
      }
    }
    return true;
  }

  Outcome Stream(const std::vector<bool>& wanted, const std::function<void(size_t, MemberData&)>& visit,
                 bool extraction) override {
    Outcome outcome;
    umod::Package package;
    std::string error;
    if (!umod::ReadFile(path_, package, error) || package.entries.size() != wanted.size()) {
      outcome.readThrough = false;
      outcome.failure = {kMsgEntryDamaged, "Damaged package (" + (error.empty() ? "it changed" : error) + ")", {}};
      return outcome;
    }
    const files::ReadOnlyFile file(path_);
    std::unique_ptr<RunningChecksum> checksum;
    if (extraction) checksum = std::make_unique<RunningChecksum>(file, package.fileSize - umod::kTrailerSize);
    // In the order of the data, so that the file is read front to back.
    for (size_t k : ByOffset(package, wanted)) {
      const umod::Entry& entry = package.entries[k];
      // What lies before the member (the manifest, members that stay) is
      // not extracted; the checksum reads it now.
      if (checksum) checksum->ReadUpTo(entry.offset);
      PackageData data(file, entry, checksum.get());
      visit(k, data);
      // What the visit left unread still counts.
      if (checksum) checksum->ReadUpTo(entry.offset + entry.size);
    }
    if (!checksum) return outcome;
    uint32_t crc = 0;
    if (!checksum->Result(crc) || file.RegularFileSize() != static_cast<int64_t>(package.fileSize)) {
      outcome.wholeArchiveFailed = true;
      outcome.failure = kUnreadable;
    } else if (crc != package.storedCrc) {
      outcome.wholeArchiveFailed = true;
      outcome.failure = {kMsgEntryBadCrc, "CRC error (the package is damaged or incompletely downloaded)", {}};
    }
    return outcome;
  }

 private:
  static std::vector<size_t> ByOffset(const umod::Package& package, const std::vector<bool>& wanted) {
    std::vector<size_t> order;
    for (size_t k = 0; k < wanted.size(); ++k)
      if (wanted[k]) order.push_back(k);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return package.entries[a].offset < package.entries[b].offset; });
    return order;
  }

  std::string path_;
  int64_t time_;
};

}  // namespace

std::shared_ptr<ArchiveBackend> MakePackageBackend(const std::string& path, int64_t fallbackTime) {
  return std::make_shared<PackageBackend>(path, fallbackTime);
}

}  // namespace zip
