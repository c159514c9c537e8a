// The games' installer packages behind the ZIP component. A package stores
// no dates: every member is dated by the package file's own last-write
// time. The whole file is read once, in the order of the data, and the
// package's checksum is computed on the way, so that installing costs one
// read of the package; a checksum that fails undoes the extraction.
#include <algorithm>
#include <numeric>

#include "platform/ReadOnlyFile.h"
#include "platform/zip/ArchiveBackend.h"
#include "umod/UmodPackage.h"

namespace zip {
namespace {

constexpr size_t kPieceSize = 1 << 20;

const ReadFailure kUnreadable{kMsgEntryDamaged, "Damaged entry (the package cannot be read)"};

// Reads the package at chosen offsets and feeds the checksum with every
// byte that continues the part already summed, whoever reads it.
class ChecksumReader {
 public:
  explicit ChecksumReader(const std::string& path) : file_(path) {}
  int64_t Size() const { return file_.RegularFileSize(); }
  bool ReadAt(uint64_t offset, size_t size, char* out) {
    if (!file_.ReadAt(offset, size, out)) return false;
    if (offset <= summed_ && offset + size > summed_) {
      const uint64_t skip = summed_ - offset;
      crc_ = umod::Crc32(out + skip, static_cast<size_t>(size - skip), crc_);
      summed_ = offset + size;
    }
    return true;
  }
  // Sums the bytes up to `end` that nobody read yet.
  bool SumUpTo(uint64_t end) {
    while (summed_ < end) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(kPieceSize, end - summed_));
      piece_.resize(std::max(piece_.size(), n));
      if (!ReadAt(summed_, n, piece_.data())) return false;
    }
    return true;
  }
  uint32_t Crc() const { return crc_; }

 private:
  files::ReadOnlyFile file_;
  uint64_t summed_ = 0;
  uint32_t crc_ = 0;
  std::string piece_;
};

class PackageData final : public MemberData {
 public:
  PackageData(ChecksumReader& reader, const umod::Entry& entry) : reader_(reader), entry_(entry) {}
  int64_t Read(char* buffer, size_t size, ReadFailure& failure) override {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, entry_.size - done_));
    if (n == 0) return 0;
    if (!reader_.ReadAt(entry_.offset + done_, n, buffer)) {
      failure = kUnreadable;
      return -1;
    }
    done_ += n;
    return static_cast<int64_t>(n);
  }

 private:
  ChecksumReader& reader_;
  const umod::Entry& entry_;
  uint64_t done_ = 0;
};

class PackageBackend final : public ArchiveBackend {
 public:
  PackageBackend(std::string path, int64_t fallbackTime) : path_(std::move(path)), time_(fallbackTime) {}

  bool List(std::vector<BackendMember>& members, std::string& error) override {
    umod::Package package;
    if (!umod::ReadFile(path_, package, error)) return false;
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
                 bool checkWhole) override {
    Outcome outcome;
    umod::Package package;
    std::string error;
    if (!umod::ReadFile(path_, package, error) || package.entries.size() != wanted.size()) {
      outcome.readThrough = false;
      outcome.failure = {kMsgEntryDamaged, "Damaged package (" + (error.empty() ? "it changed" : error) + ")"};
      return outcome;
    }
    ChecksumReader reader(path_);
    for (size_t k : ByOffset(package, wanted)) {
      const umod::Entry& entry = package.entries[k];
      if (checkWhole && !reader.SumUpTo(entry.offset)) return Unreadable();
      PackageData data(reader, entry);
      visit(k, data);
      if (checkWhole && !reader.SumUpTo(entry.offset + entry.size)) return Unreadable();
    }
    if (!checkWhole) return outcome;
    if (!reader.SumUpTo(package.fileSize - umod::kTrailerSize)) return Unreadable();
    if (reader.Crc() != package.storedCrc) {
      outcome.wholeArchiveFailed = true;
      outcome.failure = {kMsgEntryBadCrc, "CRC error (the package is damaged or incompletely downloaded)"};
    }
    return outcome;
  }

 private:
  static Outcome Unreadable() {
    Outcome outcome;
    outcome.readThrough = false;
    outcome.failure = kUnreadable;
    return outcome;
  }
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

std::unique_ptr<ArchiveBackend> MakePackageBackend(const std::string& path, int64_t fallbackTime) {
  return std::make_unique<PackageBackend>(path, fallbackTime);
}

}  // namespace zip
