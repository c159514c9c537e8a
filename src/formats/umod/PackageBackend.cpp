// The games' installer packages behind the ZIP component. A package stores
// no dates: every member is dated by the package file's own last-write
// time. Members are stored as they are, so each is written straight from a
// mapping of the package, one copy by the kernel as `cp` makes it (a copy
// between files would cost a fifth more here: members start at any byte, so
// each page would be put together from two); meanwhile a second thread
// computes the whole package's checksum, a piece at a time right behind the
// copy, so that it reads the bytes from the processor's cache rather than
// from memory a second time. Installing then costs
// little more than copying the package. A checksum that fails undoes the
// extraction.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include "formats/ArchiveBackend.h"
#include "formats/StagedFile.h"
#include "formats/umod/UmodPackage.h"
#include "platform/Files.h"
#include "platform/ReadOnlyFile.h"

namespace zip {
namespace {

// Small enough that a piece just copied is still in the cache when the
// checksum thread reads it.
constexpr size_t kCopyPiece = 1 << 20;

const ReadFailure kUnreadable{kMsgEntryDamaged, "Damaged entry (the package cannot be read)", {}};

// How far into the package the copy has gone: the bytes below it are
// copied or skipped and will not be read by the copy again.
class CopyFrontier {
 public:
  void Advance(uint64_t to) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (to <= frontier_) return;
      frontier_ = to;
    }
    moved_.notify_one();
  }
  void Finish() { Advance(std::numeric_limits<uint64_t>::max()); }
  void WaitFor(uint64_t end) {
    std::unique_lock<std::mutex> lock(mutex_);
    moved_.wait(lock, [&] { return frontier_ >= end; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable moved_;
  uint64_t frontier_ = 0;
};

// The checksum of the bytes before the trailer, computed on a thread of its
// own behind the copy.
class ChecksumThread {
 public:
  ChecksumThread(const std::string& path, uint64_t fileSize, CopyFrontier& frontier)
      : frontier_(frontier), thread_([this, path, fileSize] {
          read_ = umod::ChecksumOfFile(path, fileSize, crc_, [this](uint64_t end) { frontier_.WaitFor(end); });
        }) {}
  ~ChecksumThread() {
    // Also when the copy stopped early: the rest is not waited for.
    frontier_.Finish();
    if (thread_.joinable()) thread_.join();
  }
  ChecksumThread(const ChecksumThread&) = delete;
  ChecksumThread& operator=(const ChecksumThread&) = delete;
  // Waits for the thread; false when the package could not be read.
  bool Result(uint32_t& crc) {
    frontier_.Finish();
    thread_.join();
    crc = crc_;
    return read_;
  }

 private:
  CopyFrontier& frontier_;
  uint32_t crc_ = 0;
  bool read_ = false;
  std::thread thread_;
};

class PackageData final : public MemberData {
 public:
  PackageData(const files::ReadOnlyFile& file, int fd, const umod::Entry& entry, CopyFrontier& frontier)
      : file_(file), fd_(fd), entry_(entry), frontier_(frontier) {}
  int64_t Read(char* buffer, size_t size, ReadFailure& failure) override {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, entry_.size - done_));
    if (n == 0) return 0;
    if (!file_.ReadAt(entry_.offset + done_, n, buffer)) {
      failure = kUnreadable;
      return -1;
    }
    done_ += n;
    frontier_.Advance(entry_.offset + done_);
    return static_cast<int64_t>(n);
  }
  int64_t CopyTo(int fd, ReadFailure& failure) override {
    if (fd_ < 0 || done_ != 0) return kCannotCopy;
    while (done_ < entry_.size) {
      // A window of the package mapped from the page boundary before the
      // piece, and written from there.
      const uint64_t at = entry_.offset + done_;
      static const uint64_t pageSize = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
      const uint64_t mapAt = at - at % pageSize;
      const size_t want = static_cast<size_t>(std::min<uint64_t>(kCopyPiece, entry_.size - done_));
      const size_t mapLength = static_cast<size_t>(at - mapAt) + want;
      void* window = ::mmap(nullptr, mapLength, PROT_READ, MAP_SHARED | MAP_POPULATE, fd_, static_cast<off_t>(mapAt));
      if (window == MAP_FAILED) {
        if (done_ == 0) return kCannotCopy;
        failure = kUnreadable;
        return -1;
      }
      const bool wrote = WriteAll(fd, static_cast<const char*>(window) + (at - mapAt), want);
      const int writeError = errno;
      ::munmap(window, mapLength);
      if (!wrote) {
        // The kernel reads the window for the write: pages that a shorter
        // package no longer has fail the write rather than the process.
        errno = writeError;
        failure =
            writeError == EFAULT ? kUnreadable : ReadFailure{kMsgEntryWriteFailed, "Unable to write the file", {}};
        return -1;
      }
      done_ += want;
      frontier_.Advance(entry_.offset + done_);
      // A kill here leaves a partial file in the staging folder.
      files::StoppingPoint();
    }
    return static_cast<int64_t>(done_);
  }

 private:
  const files::ReadOnlyFile& file_;
  int fd_;
  const umod::Entry& entry_;
  CopyFrontier& frontier_;
  uint64_t done_ = 0;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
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
    CopyFrontier frontier;
    std::unique_ptr<ChecksumThread> checksum;
    if (extraction) checksum = std::make_unique<ChecksumThread>(path_, package.fileSize, frontier);
    const files::ReadOnlyFile file(path_);
    const FileDescriptor fd(path_);
    // In the order of the data, so that the file is read front to back.
    for (size_t k : ByOffset(package, wanted)) {
      const umod::Entry& entry = package.entries[k];
      // What lies before the member (the manifest, members that stay) is
      // not copied; the checksum reads it now.
      frontier.Advance(entry.offset);
      PackageData data(file, fd.Get(), entry, frontier);
      visit(k, data);
      frontier.Advance(entry.offset + entry.size);
    }
    if (!checksum) return outcome;
    uint32_t crc = 0;
    if (!checksum->Result(crc)) {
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
