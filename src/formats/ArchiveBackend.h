#pragma once
// The formats the ZIP component reads besides ZIP itself: the games' own
// installer packages (.umod, .ut2mod), 7-Zip and RAR. Each is a backend
// behind ZipBuilder, which recognises the format by its signature and
// hands the listing and the reading of the data to it; the rules of
// extraction (bare names, staged writes, sizes checked, messages) stay in
// ZipBuilder, the same for every format. The backends live beside the
// component because it is their only user.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/ZipBuilder.h"

namespace zip {

// Why a member, or the rest of an archive, could not be read: one of the
// component's message codes and the words that come before the name.
struct ReadFailure {
  int code = kMsgEntryDamaged;
  std::string what;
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
  // Lists the members, folders left out. False with the reason when the
  // archive cannot be listed; nothing is listed then.
  virtual bool List(std::vector<BackendMember>& members, std::string& error) = 0;
  // Reads the archive once, in its own order, and calls `visit` for each
  // listed member that is wanted, by its listing index. False when the
  // archive could not be read to its end (the members not visited are
  // lost), or when a check over the whole archive (with `checkWhole`)
  // failed after the visits: then what the visits wrote must be undone.
  struct Outcome {
    bool readThrough = true;
    bool wholeArchiveFailed = false;
    ReadFailure failure;
  };
  virtual Outcome Stream(const std::vector<bool>& wanted, const std::function<void(size_t, MemberData&)>& visit,
                         bool checkWhole) = 0;
};

// The format of the file by its signature: 7-Zip and RAR by their first
// bytes, an installer package by its trailer, ZIP by its end record (plain
// or behind a program stub). None for anything else and for a file that
// cannot be opened.
ArchiveFormat DetectArchiveFormat(const std::string& path);

// The backend of a format other than ZIP; nullptr for ZIP and None.
// `fallbackTime` dates the members of a format that stores no dates of its
// own: the archive file's own last-write time.
std::unique_ptr<ArchiveBackend> MakeBackend(ArchiveFormat format, const std::string& path, int64_t fallbackTime);

// The DOS date and time of a moment, by the local zone (1980-01-01 for
// what the format cannot hold).
void ToDosDateTime(int64_t unixTime, uint16_t& dosDate, uint16_t& dosTime);

std::unique_ptr<ArchiveBackend> MakePackageBackend(const std::string& path, int64_t fallbackTime);
std::unique_ptr<ArchiveBackend> MakeLibarchiveBackend(ArchiveFormat format, const std::string& path,
                                                      int64_t fallbackTime);

}  // namespace zip
