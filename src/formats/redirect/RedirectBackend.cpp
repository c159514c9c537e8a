// A redirect file (.uz2, .uz) given as an archive: one member, the file it
// holds, named after the redirect file less its suffix and dated by the
// redirect file's own last-write time (the formats store no dates). The
// whole file is unpacked when it is listed, so that a damaged one, or a .uz
// that holds another file than its name says, is refused before anything
// is installed or recorded; the unpacked bytes are kept for the read that
// follows, so an install unpacks it once.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "formats/ArchiveBackend.h"
#include "formats/redirect/RedirectFile.h"
#include "platform/ReadOnlyFile.h"

namespace zip {
namespace {

// What every game package starts with; a redirect file carries packages only.
constexpr char kPackageSignature[4] = {'\xC1', '\x83', '\x2A', '\x9E'};

std::string FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// An install run lists the next archive ahead and drops that listing; what
// it unpacked is handed over here to the listing of the same file at its
// turn, so that the run unpacks each file once. One file at most, and only
// a file that is still the same.
class HandOver {
 public:
  static HandOver& Instance() {
    static HandOver instance;
    return instance;
  }
  void Put(const std::string& path, const files::FileStat& stat, std::unique_ptr<std::string> content) {
    if (content->size() > kLargest) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    stat_ = stat;
    content_ = std::move(content);
  }
  std::unique_ptr<std::string> Take(const std::string& path, const files::FileStat& stat) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!content_ || path != path_ || !Same(stat, stat_)) return nullptr;
    return std::move(content_);
  }

 private:
  static constexpr size_t kLargest = 256u << 20;
  static bool Same(const files::FileStat& a, const files::FileStat& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtimeSec == b.mtimeSec &&
           a.mtimeNsec == b.mtimeNsec;
  }
  std::mutex mutex_;
  std::string path_;
  files::FileStat stat_;
  std::unique_ptr<std::string> content_;
};

class BytesData final : public MemberData {
 public:
  explicit BytesData(const std::string& bytes) : bytes_(bytes) {}
  int64_t Read(char* buffer, size_t size, ReadFailure&) override {
    const size_t n = std::min(size, bytes_.size() - done_);
    std::memcpy(buffer, bytes_.data() + done_, n);
    done_ += n;
    return static_cast<int64_t>(n);
  }

 private:
  const std::string& bytes_;
  size_t done_ = 0;
};

class RedirectBackend final : public ArchiveBackend {
 public:
  RedirectBackend(std::string path, int64_t fileTime) : path_(std::move(path)), time_(fileTime) {}
  ~RedirectBackend() override {
    if (content_ && stat_) HandOver::Instance().Put(path_, *stat_, std::move(content_));
  }
  RedirectBackend(const RedirectBackend&) = delete;
  RedirectBackend& operator=(const RedirectBackend&) = delete;

  bool List(std::vector<BackendMember>& members, ReadFailure& failure) override {
    members.clear();
    std::string error;
    int64_t packedSize = 0;
    if (!Unpack(content_, packedSize, error)) {
      failure = {kMsgArchiveUnreadable, "The archive cannot be read", "Unable to read the archive: " + error};
      return false;
    }
    BackendMember member;
    member.entry.FileName = redirect::ContentName(FileNameOf(path_));
    member.entry.CompressedSize = static_cast<uint64_t>(packedSize);
    member.entry.UncompressedSize = content_->size();
    ToDosDateTime(time_, member.entry.DosDate, member.entry.DosTime);
    members.push_back(std::move(member));
    return true;
  }

  Outcome Stream(const std::vector<bool>& wanted, const std::function<void(size_t, MemberData&)>& visit,
                 bool) override {
    Outcome outcome;
    if (wanted.size() != 1 || !wanted[0]) return outcome;
    // Unpacked again only when a read before took what the listing kept.
    std::unique_ptr<std::string> content = std::move(content_);
    if (!content) {
      std::string error;
      int64_t packedSize = 0;
      if (!Unpack(content, packedSize, error)) {
        outcome.readThrough = false;
        outcome.failure = {kMsgEntryDamaged, "Damaged entry (" + error + ")", {}};
        return outcome;
      }
    }
    BytesData data(*content);
    visit(0, data);
    return outcome;
  }

 private:
  bool Unpack(std::unique_ptr<std::string>& content, int64_t& packedSize, std::string& error) {
    const std::string name = FileNameOf(path_);
    files::ReadOnlyFile file(path_);
    const std::optional<files::FileStat> stat = file.RegularFileStat();
    if (!stat) {
      error = name + ": cannot be read";
      return false;
    }
    packedSize = stat->size;
    stat_ = stat;
    content = HandOver::Instance().Take(path_, *stat);
    if (content) return true;
    // No redirect file is larger than what it holds by much; one larger
    // than the most an unpacking may give is not read into memory.
    if (static_cast<uint64_t>(packedSize) > redirect::kDefaultOutputCap) {
      error = name + ": larger than any game package";
      return false;
    }
    std::string bytes(static_cast<size_t>(packedSize), '\0');
    if (!bytes.empty() && !file.ReadAt(0, bytes.size(), &bytes[0])) {
      error = name + ": cannot be read";
      return false;
    }
    content = std::make_unique<std::string>();
    if (UnpackRedirectFile(name, bytes, *content, error, redirect::kDefaultOutputCap)) return true;
    content.reset();  // never handed over
    return false;
  }

  std::string path_;
  int64_t time_;
  std::unique_ptr<std::string> content_;
  std::optional<files::FileStat> stat_;  // of the file content_ was unpacked from
};

}  // namespace

bool UnpackRedirectFile(const std::string& fileName, std::string_view bytes, std::string& content, std::string& error,
                        uint64_t cap) {
  if (!redirect::DecodeRedirectBytes(fileName, bytes, content, error, cap)) return false;
  if (content.size() < sizeof kPackageSignature ||
      std::memcmp(content.data(), kPackageSignature, sizeof kPackageSignature) != 0) {
    content.clear();
    error = FileNameOf(fileName) + ": does not hold a game package";
    return false;
  }
  return true;
}

std::shared_ptr<ArchiveBackend> MakeRedirectBackend(const std::string& path, int64_t fileTime) {
  return std::make_shared<RedirectBackend>(path, fileTime);
}

}  // namespace zip
