#pragma once
// Every archive format the component reads is a backend behind ZipBuilder:
// ZIP (libzip, with our own reading of the central directory), the games'
// own installer packages (.umod, .ut2mod, .ut4mod), 7-Zip and RAR (libarchive),
// and a download redirect's one-file .uz2 and .uz (redirect/). A
// backend lists the members and hands out their data; the rules of
// extraction (bare names, links, encryption, methods, sizes, bombs, staged
// writes, messages) are ZipBuilder's, applied once for every format.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/ZipBuilder.h"

namespace zip {

// Why a member, or the rest of an archive, could not be read: one of the
// component's message codes and the words that come before the name.
struct ReadFailure {
  ReadFailure() = default;
  ReadFailure(int code_, std::string what_, std::string message_ = {})
      : code(code_), what(std::move(what_)), message(std::move(message_)) {}
  int code = kMsgEntryDamaged;
  std::string what;
  // The whole message, when it is not `what` followed by the name.
  std::string message;
};

// What a backend lists of one member, besides the entry itself.
struct BackendMember {
  ZipDirEntry entry;
  bool overlapping = false;  // its data overlap another member's (a bomb)
};

// The data of the member being visited.
class MemberData {
 public:
  virtual ~MemberData() = default;
  // Bytes read (0 at the end), or -1 with `failure` set.
  virtual int64_t Read(char* buffer, size_t size, ReadFailure& failure) = 0;
  // Copies all of the member's data to the end of the open file `fd`
  // without passing it through the process, where the format stores it as
  // is; the bytes copied, or -1 with `failure` set (a write failure keeps
  // errno). kCannotCopy when the format or the file systems cannot: then
  // nothing was copied and Read serves.
  static constexpr int64_t kCannotCopy = -2;
  virtual int64_t CopyTo(int /*fd*/, ReadFailure& /*failure*/) { return kCannotCopy; }
};

class ArchiveBackend {
 public:
  virtual ~ArchiveBackend() = default;
  // Lists the members, folders left out. False with the message to report
  // when the archive cannot be listed; nothing is listed then.
  virtual bool List(std::vector<BackendMember>& members, ReadFailure& failure) = 0;
  // Reads the archive once, in its own order, and calls `visit` for each
  // listed member that is wanted, by its listing index. False when the
  // archive could not be read to its end (the members not visited are
  // lost), or when a check over the whole archive failed after the visits
  // of an `extraction`: then what the visits wrote must be undone. An
  // extraction may also read ahead, where a format can; a single read of
  // one member need not.
  struct Outcome {
    bool readThrough = true;
    bool wholeArchiveFailed = false;
    ReadFailure failure;
  };
  virtual Outcome Stream(const std::vector<bool>& wanted, const std::function<void(size_t, MemberData&)>& visit,
                         bool extraction) = 0;

  // An install run lists the next archive while this one is extracted: a
  // format that can may start reading the wanted members of `next` once
  // its own are read, and hand that work to the backend that lists the
  // same archive again at its turn (TakeOver).
  virtual void ReadNextAhead(const ArchiveBackend& /*next*/, const std::vector<bool>& /*wanted*/) {}
  virtual void TakeOver(ArchiveBackend& /*previous*/) {}
};

// The format a file's extension names; None for any other extension.
ArchiveFormat FormatNamedBy(const std::string& path);

// The format of the file: the one its extension names, when its content
// has that format's signature (ZIP: its end record, plain or behind a
// program stub); None for anything else and for a file that cannot be
// opened.
ArchiveFormat DetectArchiveFormat(const std::string& path);

// The backend of a format; ZIP's for None too, so that libzip has the last
// word on a file nothing else recognised.
std::shared_ptr<ArchiveBackend> MakeBackend(ArchiveFormat format, const std::string& path);

// The DOS date and time of a moment, by the local zone (1980-01-01 for
// what the format cannot hold).
void ToDosDateTime(int64_t unixTime, uint16_t& dosDate, uint16_t& dosTime);

// `fallbackTime` dates the members of a format that stores no dates of its
// own: the archive file's own last-write time.
std::shared_ptr<ArchiveBackend> MakeZipBackend(const std::string& path);
std::shared_ptr<ArchiveBackend> MakePackageBackend(const std::string& path, int64_t fallbackTime);
std::shared_ptr<ArchiveBackend> MakeLibarchiveBackend(ArchiveFormat format, const std::string& path,
                                                      int64_t fallbackTime);
std::shared_ptr<ArchiveBackend> MakeRedirectBackend(const std::string& path, int64_t fileTime);

// The game package a redirect file (.uz2, .uz) named `fileName` holds, at
// most `cap` bytes: false, with a reason that names the file, for damage,
// for a .uz that holds a file of another name, and for anything but a
// package.
bool UnpackRedirectFile(const std::string& fileName, std::string_view bytes, std::string& content, std::string& error,
                        uint64_t cap);

}  // namespace zip
