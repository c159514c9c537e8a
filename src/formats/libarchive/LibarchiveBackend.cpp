// 7-Zip and RAR archives behind the ZIP component, read through libarchive.
// libarchive reads an archive as a stream, one header after the other, so
// extraction visits the members in the archive's own order in one pass
// (a solid 7-Zip block is unpacked once, not once per member). Only the
// format the archive test recognised is enabled, so a file is never read as
// some other format than the one it was listed as.
#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "formats/ArchiveBackend.h"
#include "formats/libarchive/LibarchiveApi.h"
#include "formats/libarchive/RarChecksums.h"

namespace zip {
namespace {

using formats::Libarchive;

constexpr size_t kBlockSize = 1 << 16;

std::string ErrorText(struct archive* a) {
  const char* text = Libarchive().archive_error_string(a);
  return text ? text : "unknown error";
}

// Words and a code for a failure that libarchive describes in its words.
ReadFailure FailureOf(struct archive* a) {
  const std::string text = ErrorText(a);
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("crc") != std::string::npos || lower.find("checksum") != std::string::npos)
    return {kMsgEntryBadCrc, "CRC error", {}};
  if (lower.find("encrypt") != std::string::npos || lower.find("password") != std::string::npos)
    return {kMsgEntryEncrypted, "Encrypted entry skipped", {}};
  return {kMsgEntryDamaged, "Damaged entry (" + text + ")", {}};
}

class Reader {
 public:
  Reader(ArchiveFormat format, const std::string& path)
      : a_(Libarchive().library.Loaded() ? Libarchive().archive_read_new() : nullptr) {
    if (!a_) return;
    if (format == ArchiveFormat::SevenZip) {
      Libarchive().archive_read_support_format_7zip(a_);
    } else {
      Libarchive().archive_read_support_format_rar(a_);
      Libarchive().archive_read_support_format_rar5(a_);
    }
    opened_ = Libarchive().archive_read_open_filename(a_, path.c_str(), kBlockSize) == ARCHIVE_OK;
  }
  ~Reader() {
    if (a_) Libarchive().archive_read_free(a_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool Opened() const { return a_ && opened_; }
  struct archive* Get() const {
    return a_;
  }
  std::string Error() const {
    if (a_) return ErrorText(a_);
    return Libarchive().library.Loaded() ? "out of memory" : Libarchive().library.Error();
  }

  // The next member's header, folders skipped: 1 for a member, 0 at the
  // end, -1 when the archive cannot be read on.
  int Next(struct archive_entry*& entry) {
    for (;;) {
      const int r = Libarchive().archive_read_next_header(a_, &entry);
      if (r == ARCHIVE_EOF) return 0;
      if (r < ARCHIVE_WARN) return -1;
      if (Libarchive().archive_entry_filetype(entry) == AE_IFDIR) continue;
      return 1;
    }
  }

 private:
  struct archive* a_;
  bool opened_ = false;
};

std::string NameOf(struct archive_entry* entry) {
  const char* name = Libarchive().archive_entry_pathname_utf8(entry);
  if (!name) name = Libarchive().archive_entry_pathname(entry);
  return name ? name : "";
}

// A member's data; with `check`, the data's checksum is compared with it
// at the end, and a mismatch is a failure instead of the end.
class LibarchiveData final : public MemberData {
 public:
  LibarchiveData(struct archive* a, const RarFileChecksum* check) : a_(a), check_(check) {}
  int64_t Read(char* buffer, size_t size, ReadFailure& failure) override {
    const la_ssize_t n = Libarchive().archive_read_data(a_, buffer, size);
    if (n > 0 && check_) crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(n));
    if (n == 0 && check_ && crc_ != check_->crc) {
      failure = {kMsgEntryBadCrc, "CRC error", {}};
      return -1;
    }
    if (n >= 0) return n;
    failure = FailureOf(a_);
    if (n == ARCHIVE_FATAL) fatal_ = true;
    return -1;
  }
  bool Fatal() const { return fatal_; }

 private:
  struct archive* a_;
  const RarFileChecksum* check_;
  uLong crc_ = crc32(0, nullptr, 0);
  bool fatal_ = false;
};

class LibarchiveBackend final : public ArchiveBackend {
 public:
  LibarchiveBackend(ArchiveFormat format, std::string path, int64_t fallbackTime)
      : format_(format), path_(std::move(path)), time_(fallbackTime) {}

  bool List(std::vector<BackendMember>& members, ReadFailure& failure) override {
    members.clear();
    Reader reader(format_, path_);
    auto unreadable = [&] {
      failure = {kMsgArchiveUnreadable, "The archive cannot be read", "Unable to read the archive: " + reader.Error()};
      members.clear();
      return false;
    };
    if (!reader.Opened()) return unreadable();
    // libarchive does not tell a member's packed size: a RAR archive's file
    // headers do, and where they do not (a member split across volumes),
    // nor a 7-Zip archive, none is shown rather than a wrong one.
    const std::vector<RarFileChecksum> headers =
        format_ == ArchiveFormat::Rar ? ReadRarChecksums(path_) : std::vector<RarFileChecksum>();
    struct archive_entry* entry = nullptr;
    int r;
    while ((r = reader.Next(entry)) > 0) {
      BackendMember member;
      std::string name = NameOf(entry);
      if (!name.empty() && name.back() == '/') continue;
      const size_t k = members.size();
      const bool headerRead = k < headers.size() && BareEntryName(headers[k].name) == BareEntryName(name);
      std::replace(name.begin(), name.end(), '/', '\\');
      member.entry.FileName = std::move(name);
      // Hard links and anything but a plain file are never written.
      member.entry.SymbolicLink = Libarchive().archive_entry_filetype(entry) != AE_IFREG ||
                                  Libarchive().archive_entry_hardlink(entry) != nullptr;
      const int64_t size = Libarchive().archive_entry_size_is_set(entry) ? Libarchive().archive_entry_size(entry) : 0;
      member.entry.UncompressedSize = static_cast<uint64_t>(std::max<int64_t>(size, 0));
      member.entry.CompressedSizeKnown = headerRead && headers[k].hasPackedSize;
      member.entry.CompressedSize = member.entry.CompressedSizeKnown ? headers[k].packedSize : 0;
      ToDosDateTime(Libarchive().archive_entry_mtime_is_set(entry) ? Libarchive().archive_entry_mtime(entry) : time_,
                    member.entry.DosDate, member.entry.DosTime);
      member.entry.Encrypted = Libarchive().archive_entry_is_encrypted(entry) != 0;
      members.push_back(std::move(member));
    }
    if (r < 0) return unreadable();
    return true;
  }

  Outcome Stream(const std::vector<bool>& wanted, const std::function<void(size_t, MemberData&)>& visit,
                 bool) override {
    Outcome outcome;
    Reader reader(format_, path_);
    auto stop = [&](const std::string& why) {
      outcome.readThrough = false;
      outcome.failure = {kMsgEntryDamaged, "Damaged archive (" + why + ")", {}};
      return outcome;
    };
    if (!reader.Opened()) return stop(reader.Error());
    // libarchive leaves the checksums of stored RAR members unchecked.
    const std::vector<RarFileChecksum> checks =
        format_ == ArchiveFormat::Rar ? ReadRarChecksums(path_) : std::vector<RarFileChecksum>();
    struct archive_entry* entry = nullptr;
    size_t k = 0;
    int r;
    // Counted as the listing counts: folders left out.
    while ((r = reader.Next(entry)) > 0) {
      const std::string name = NameOf(entry);
      if (!name.empty() && name.back() == '/') continue;
      if (k >= wanted.size()) return stop("it changed since it was listed");
      if (wanted[k]) {
        const RarFileChecksum* check = nullptr;
        if (k < checks.size() && checks[k].stored && checks[k].hasCrc &&
            BareEntryName(checks[k].name) == BareEntryName(name))
          check = &checks[k];
        LibarchiveData data(reader.Get(), check);
        visit(k, data);
        if (data.Fatal()) {
          outcome.readThrough = false;
          outcome.failure = FailureOf(reader.Get());
          return outcome;
        }
      }
      ++k;
    }
    if (r < 0) return stop(reader.Error());
    return outcome;
  }

 private:
  ArchiveFormat format_;
  std::string path_;
  int64_t time_;
};

}  // namespace

std::shared_ptr<ArchiveBackend> MakeLibarchiveBackend(ArchiveFormat format, const std::string& path,
                                                      int64_t fallbackTime) {
  return std::make_shared<LibarchiveBackend>(format, path, fallbackTime);
}

}  // namespace zip
