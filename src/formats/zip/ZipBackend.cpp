// ZIP archives behind the component: libzip lists and streams the entries;
// our own reading of the central directory (CentralDirectory.h) gives the
// names as unzip gives them, tells links, finds a program stub that the
// offsets leave out and entries that share their data. Entries that fit in
// memory are inflated whole on a second thread (EntryInflater.h) while the
// ones before are written, and an install run's next archive may be begun
// there once this one's are done.
#include <algorithm>
#include <memory>
#include <optional>

#include "formats/ArchiveBackend.h"
#include "formats/StagedFile.h"
#include "formats/zip/CentralDirectory.h"
#include "formats/zip/EntryInflater.h"
#include "formats/zip/LibzipArchive.h"
#include "platform/Files.h"

namespace zip {
namespace {

bool IsFolderName(const std::string& name) { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }

ReadFailure FailureOf(const libzip::Error& error) {
  switch (error.failure) {
    case libzip::Failure::BadCrc: return {kMsgEntryBadCrc, "CRC error", {}};
    case libzip::Failure::Encrypted: return {kMsgEntryEncrypted, "Encrypted entry skipped", {}};
    case libzip::Failure::UnsupportedMethod: return {kMsgEntryUnsupportedMethod, "Unsupported compression method", {}};
    default: return {kMsgEntryDamaged, "Damaged entry (" + error.text + ")", {}};
  }
}

// Why the archive could not be opened, in the words the component reports.
ReadFailure OpenFailureOf(const libzip::Error& error) {
  if (error.failure == libzip::Failure::FileMissing)
    return {kMsgInputFileMissing, "The archive cannot be read", "Input file does not exist"};
  return {kMsgArchiveUnreadable, "The archive cannot be read", "Unable to read the archive: " + error.text};
}

// An entry inflated whole: written in one go.
class InMemoryData final : public MemberData {
 public:
  explicit InMemoryData(const std::string& data) : data_(data) {}
  int64_t Read(char* buffer, size_t size, ReadFailure&) override {
    const size_t n = std::min(size, data_.size() - done_);
    std::copy_n(data_.data() + done_, n, buffer);
    done_ += n;
    return static_cast<int64_t>(n);
  }
  int64_t CopyTo(int fd, ReadFailure& failure) override {
    if (done_ != 0) return kCannotCopy;
    if (!WriteAll(fd, data_.data(), data_.size())) {
      failure = {kMsgEntryWriteFailed, "Unable to write the file", {}};
      return -1;
    }
    done_ = data_.size();
    // A kill here leaves a partial file in the staging folder.
    files::StoppingPoint();
    return static_cast<int64_t>(done_);
  }

 private:
  const std::string& data_;
  size_t done_ = 0;
};

// An entry streamed through libzip; a failure to open it is the failure of
// its first read.
class StreamedData final : public MemberData {
 public:
  StreamedData(std::unique_ptr<libzip::EntryReader> reader, ReadFailure openFailure)
      : reader_(std::move(reader)), openFailure_(std::move(openFailure)) {}
  int64_t Read(char* buffer, size_t size, ReadFailure& failure) override {
    if (!reader_) {
      failure = openFailure_;
      return -1;
    }
    libzip::Error error;
    const int64_t n = reader_->Read(buffer, size, error);
    if (n < 0) failure = FailureOf(error);
    return n;
  }

 private:
  std::unique_ptr<libzip::EntryReader> reader_;
  ReadFailure openFailure_;
};

class ZipBackend final : public ArchiveBackend {
 public:
  explicit ZipBackend(std::string path) : path_(std::move(path)) {}

  bool List(std::vector<BackendMember>& members, ReadFailure& failure) override {
    members.clear();
    const CentralDirectory directory = ReadCentralDirectory(path_);
    shift_ = directory.read ? directory.shift : 0;
    libzip::Error error;
    auto archive = libzip::Archive::Open(path_, error, shift_);
    if (!archive) {
      failure = OpenFailureOf(error);
      return false;
    }
    const uint64_t count = archive->Count();
    // Our own reading gives the names as unzip does and tells links; libzip's
    // serves when the two do not agree on the entries.
    const bool ours = directory.read && directory.entries.size() == count;
    std::vector<size_t> overlapping;
    if (ours) overlapping = OverlappingEntries(directory.entries);
    members.reserve(count);
    indexes_.reserve(count);
    libzip::EntryInfo info;
    for (uint64_t i = 0; i < count; ++i) {
      if (!archive->Stat(i, info)) continue;
      if (ours) info.name = directory.entries[i].name;
      if (IsFolderName(info.name)) continue;
      BackendMember member;
      member.overlapping = std::find(overlapping.begin(), overlapping.end(), i) != overlapping.end();
      ZipDirEntry& entry = member.entry;
      entry.SymbolicLink = ours && directory.entries[i].symbolicLink;
      entry.FileName = std::move(info.name);
      std::replace(entry.FileName.begin(), entry.FileName.end(), '/', '\\');
      entry.Encrypted = info.encrypted;
      entry.MethodSupported = info.methodSupported;
      entry.CompressedSize = info.compressedSize;
      entry.UncompressedSize = info.size;
      ToDosDateTime(info.mtime, entry.DosDate, entry.DosTime);
      members.push_back(std::move(member));
      indexes_.push_back(i);
      if (ours) central_.push_back(directory.entries[i]);
    }
    return true;
  }

  Outcome Stream(const std::vector<bool>& wanted, const std::function<void(size_t, MemberData&)>& visit,
                 bool extraction) override {
    Outcome outcome;
    std::unique_ptr<libzip::Archive> archive;
    libzip::Error error;
    archive = libzip::Archive::Open(path_, error, shift_);
    if (!archive) {
      outcome.readThrough = false;
      outcome.failure = OpenFailureOf(error);
      return outcome;
    }
    // In an extraction the wanted entries that can be read whole are
    // inflated on a second thread while the ones before are written; the
    // rest (and any it cannot vouch for) stream through libzip. Some may
    // have been inflated already, while the archive before was written.
    std::shared_ptr<InflateAhead> ahead;
    if (extraction) {
      if (inflatingNext_ && inflatingNext_->Reads(path_, central_)) ahead = inflatingNext_;
      inflatingNext_.reset();
      if (!ahead) {
        std::vector<bool> chosen = InMemoryEntries(wanted);
        if (!chosen.empty()) ahead = std::make_shared<InflateAhead>(path_, central_, std::move(chosen));
      }
      // The archive after this one starts once this one's entries are all
      // inflated, with a smaller share of memory, as this one is still held.
      if (next_ && next_->path != path_) {
        inflatingNext_ =
            std::make_shared<InflateAhead>(next_->path, std::move(next_->central), std::move(next_->chosen),
                                           InflateAhead::kAheadBytes / 2, ahead ? ahead->Finished() : nullptr);
      }
      next_.reset();
    }
    std::string data;
    for (size_t k = 0; k < indexes_.size(); ++k) {
      // Taken also when the entry is not wanted now, so that what the
      // second thread holds never holds it up.
      const bool inMemory = ahead && ahead->Chosen(k) && ahead->Take(k, data);
      if (k >= wanted.size() || !wanted[k]) continue;
      if (inMemory) {
        InMemoryData member(data);
        visit(k, member);
        continue;
      }
      libzip::EntryInfo info;
      if (!archive->Stat(indexes_[k], info)) {
        StreamedData member(nullptr, {kMsgEntryDamaged, "Damaged entry", {}});
        visit(k, member);
        continue;
      }
      auto reader = archive->OpenEntry(indexes_[k], error);
      ReadFailure openFailure = reader ? ReadFailure{} : FailureOf(error);
      StreamedData member(std::move(reader), std::move(openFailure));
      visit(k, member);
    }
    return outcome;
  }

  void ReadNextAhead(const ArchiveBackend& next, const std::vector<bool>& wanted) override {
    next_.reset();
    const auto* zipNext = dynamic_cast<const ZipBackend*>(&next);
    if (!zipNext) return;
    std::vector<bool> chosen = zipNext->InMemoryEntries(wanted);
    if (chosen.empty()) return;
    next_ = NextArchive{zipNext->path_, zipNext->central_, std::move(chosen)};
  }

  void TakeOver(ArchiveBackend& previous) override {
    if (auto* zipPrevious = dynamic_cast<ZipBackend*>(&previous))
      inflatingNext_ = std::move(zipPrevious->inflatingNext_);
  }

 private:
  // The wanted entries that can be inflated whole in memory; empty when
  // there are none (or our reading of the directory did not serve).
  std::vector<bool> InMemoryEntries(const std::vector<bool>& wanted) const {
    if (central_.size() != indexes_.size()) return {};
    std::vector<bool> chosen(central_.size());
    bool any = false;
    for (size_t k = 0; k < central_.size(); ++k) {
      chosen[k] = k < wanted.size() && wanted[k] && FitsInMemory(central_[k]);
      any = any || chosen[k];
    }
    if (!any) chosen.clear();
    return chosen;
  }

  std::string path_;
  uint64_t shift_ = 0;             // the program stub that the archive's offsets leave out
  std::vector<uint64_t> indexes_;  // the libzip index of each listed entry
  // Our own reading of each listed entry, when it agrees with libzip's;
  // empty otherwise (every entry then streams through libzip).
  std::vector<CentralEntry> central_;
  // The archive to inflate after this one, and its inflating once begun.
  struct NextArchive {
    std::string path;
    std::vector<CentralEntry> central;
    std::vector<bool> chosen;
  };
  std::optional<NextArchive> next_;
  std::shared_ptr<InflateAhead> inflatingNext_;
};

}  // namespace

std::shared_ptr<ArchiveBackend> MakeZipBackend(const std::string& path) { return std::make_shared<ZipBackend>(path); }

}  // namespace zip
