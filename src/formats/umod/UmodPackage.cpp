/*
 * Parses an installer package from its end. ParseInto checks the trailer against the file's real
 * size, reads the directory between its stated offset and the trailer in one piece, and walks it
 * with a bounded Cursor, refusing unsafe, overlong, duplicate or out-of-range records. Parse and
 * its two front ends, ParseBytes over memory and ReadFile over a file, differ only in the ReadAt
 * callback they supply, and each hands back either the whole directory or an empty Package.
 * VerifyChecksum and ExtractMember reopen the file by path later and check its size again, so they
 * rely on the parsed Package but not on the file staying unchanged.
 */
#include "formats/umod/UmodPackage.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "platform/LittleEndian.h"
#include "platform/ReadOnlyFile.h"

namespace umod {
namespace {

// ExtractMember reads and hands over a member at most this much at a time, so a 2.5 MiB member
// goes to the sink as 1, 1 and 0.5 MiB.
constexpr size_t kPieceSize = 1 << 20;

using bytes::Le32;

// The directory, read in one piece (its size is bounded by the file's), and
// a cursor over it that never reads past its end.
class Cursor {
 public:
  // The cursor holds a reference, not a copy, so the string must outlive it, as ParseInto's table
  // does. Every read checks Left() first and pos_ grows only by what was checked, so Left() never
  // wraps.
  explicit Cursor(const std::string& bytes) : bytes_(bytes) {}
  uint64_t Left() const { return bytes_.size() - pos_; }
  bool Byte(unsigned char& b) {
    if (Left() < 1) return false;
    b = static_cast<unsigned char>(bytes_[pos_++]);
    return true;
  }
  bool Dword(uint32_t& v) {
    if (Left() < 4) return false;
    v = Le32(bytes_.data() + pos_);
    pos_ += 4;
    return true;
  }
  bool Bytes(size_t n, std::string& out) {
    if (Left() < n) return false;
    out.assign(bytes_, pos_, n);
    pos_ += n;
    return true;
  }
  // The engine's compact index: sign, "more" and 6 bits in the first byte,
  // "more" and 7 bits in up to three more, 8 bits in a fifth.
  bool CompactIndex(int64_t& value) {
    unsigned char b = 0;
    if (!Byte(b)) return false;
    bool negative = (b & 0x80) != 0;
    int64_t v = b & 0x3F;
    bool more = (b & 0x40) != 0;
    int shift = 6;
    // Bits are placed low first: 6 from the first byte, 7 from each of bytes two to four (shifts
    // 6, 13 and 20), and all 8 of a fifth byte at shift 27. For example, 0x41 0x02 gives 1 | 2<<6
    // = 129, and a first byte of 0xC1 makes it -129. A truncated index returns false and leaves
    // value untouched.
    for (int i = 1; more && i < 5; ++i) {
      if (!Byte(b)) return false;
      if (i < 4) {
        v |= int64_t{b & 0x7F} << shift;
        more = (b & 0x80) != 0;
        shift += 7;
      } else {
        v |= int64_t{b} << shift;
      }
    }
    value = negative ? -v : v;
    return true;
  }

 private:
  const std::string& bytes_;
  size_t pos_ = 0;
};

// This is the key that names are compared by. ASCII capitals become lower case and slashes become
// backslashes, so "System/A.u" and "system\a.u" fold to the same string. Bytes outside ASCII pass
// unchanged.
std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace

std::string Entry::BareName() const {
  // Either separator ends a component, so "System\Foo.u" and "System/Foo.u" both give "Foo.u". A
  // name without a separator is returned whole.
  size_t cut = name.find_last_of("\\/");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool Entry::IsManifest() const {
  std::string folded = FoldedName(name);
  // The prefix must start the folded name, and no backslash may follow the one at index 6. So
  // "System/Manifest.ini" matches, while "Sub\System\Manifest.ini" and "System\Manifest.d\x" do
  // not.
  return folded.rfind("system\\manifest.", 0) == 0 && folded.find('\\', 7) == std::string::npos;
}

bool IsSafeMemberName(std::string_view name) {
  if (name.empty() || name.front() == '\\' || name.front() == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // The loop runs once past the last separator, so the component after it is checked too. A
  // trailing or doubled separator yields an empty component and is refused. So is "." or ".."
  // anywhere: "Maps\..\x" fails at its second component.
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      // Bytes of 0x80 and above pass this test, so non-ASCII names are accepted.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ':') return false;
    }
    start = end + 1;
  }
  return true;
}

namespace {

bool ParseInto(uint64_t fileSize, const ReadAt& read, Package& package, std::string& error) {
  if (fileSize < kTrailerSize) {
    error = "The package is truncated: it is too short to hold its trailer.";
    return false;
  }
  char trailer[kTrailerSize];
  // The trailer is read as five little-endian 32-bit fields, at offsets 0, 4, 8, 12 and 16: magic,
  // directory offset, stated size, version and stored checksum.
  if (!read(fileSize - kTrailerSize, kTrailerSize, trailer)) {
    error = "The package's trailer cannot be read.";
    return false;
  }
  if (Le32(trailer) != kTrailerMagic) {
    error = "The file is not an installer package: its trailer has no package signature.";
    return false;
  }
  uint64_t tableOffset = Le32(trailer + 4);
  uint64_t statedSize = Le32(trailer + 8);
  if (Le32(trailer + 12) != 1) {
    error = "The package has an unknown version.";
    return false;
  }
  if (statedSize != fileSize) {
    error = "The package is incomplete or has bytes added: its size is " + std::to_string(fileSize) +
            " bytes, its trailer says " + std::to_string(statedSize) + ".";
    return false;
  }
  uint64_t tableEnd = fileSize - kTrailerSize;
  // The offset is read as a signed field: a negative one is >= 2^31 here
  // and fails the same test as one past the end.
  if (tableOffset >= tableEnd || tableOffset > 0x7FFFFFFFu) {
    error = "The package's directory offset lies outside the file.";
    return false;
  }
  // Bounded by the file's real size, which the read has just shown.
  std::string table(static_cast<size_t>(tableEnd - tableOffset), '\0');
  if (!read(tableOffset, table.size(), table.data())) {
    error = "The package's directory cannot be read.";
    return false;
  }
  Cursor cursor(table);
  int64_t count = 0;
  // Each record takes at least kMinEntrySize (14) bytes. So with 140 bytes left after the count, a
  // count of 11 is refused before reserve allocates for it.
  if (!cursor.CompactIndex(count) || count < 0 || static_cast<uint64_t>(count) > cursor.Left() / kMinEntrySize) {
    error = "The package's directory claims more files than it can hold.";
    return false;
  }
  package.entries.reserve(static_cast<size_t>(count));
  std::unordered_set<std::string> seen;
  for (int64_t i = 0; i < count; ++i) {
    int64_t nameLength = 0;
    Entry entry;
    std::string rawName;
    // A name length of 0 or 1 would leave no character once the NUL is removed, so both are
    // refused. The NUL must be the last stored byte.
    if (!cursor.CompactIndex(nameLength) || nameLength <= 1 || static_cast<uint64_t>(nameLength) > kMaxNameLength ||
        !cursor.Bytes(static_cast<size_t>(nameLength), rawName) || rawName.back() != '\0') {
      error = "The package's directory is damaged at file " + std::to_string(i + 1) + ".";
      return false;
    }
    rawName.pop_back();
    uint32_t offset = 0, size = 0;
    if (!cursor.Dword(offset) || !cursor.Dword(size) || !cursor.Dword(entry.flags)) {
      error = "The package's directory is damaged at file " + std::to_string(i + 1) + ".";
      return false;
    }
    // A NUL inside the name is refused along with an unsafe path. The message quotes only the part
    // of the name before its first NUL.
    if (rawName.find('\0') != std::string::npos || !IsSafeMemberName(rawName)) {
      error = "The package holds a file name that could point outside the game folder: " +
              rawName.substr(0, rawName.find('\0')) + ".";
      return false;
    }
    entry.offset = offset;
    entry.size = size;
    // Both values come from 32-bit fields, so their sum cannot overflow. A member must end at or
    // before the directory: offset 100 with size 50 needs a tableOffset of at least 150.
    if (entry.offset + entry.size > tableOffset) {
      error = "The package's file " + rawName + " lies outside the package's data.";
      return false;
    }
    // Names are compared folded, so "Help/A.txt" and "help\a.txt" count as the same file.
    if (!seen.insert(FoldedName(rawName)).second) {
      error = "The package holds the file " + rawName + " twice.";
      return false;
    }
    entry.name = std::move(rawName);
    package.entries.push_back(std::move(entry));
  }
  // Every byte between the directory offset and the trailer must belong to a record, so leftover
  // bytes are refused.
  if (cursor.Left() != 0) {
    error = "The package's directory does not end where its trailer begins.";
    return false;
  }
  package.fileSize = fileSize;
  package.tableOffset = tableOffset;
  package.storedCrc = Le32(trailer + 16);
  return true;
}

}  // namespace

bool Parse(uint64_t fileSize, const ReadAt& read, Package& package, std::string& error) {
  // A refused package leaves no partial directory behind for a caller to use.
  Package parsed;
  bool ok = ParseInto(fileSize, read, parsed, error);
  package = ok ? std::move(parsed) : Package{};
  return ok;
}

bool ParseBytes(std::string_view bytes, Package& package, std::string& error) {
  return Parse(
      bytes.size(),
      [&](uint64_t offset, size_t size, char* out) {
        // Testing the offset first keeps bytes.size() - offset from wrapping, so a read past the
        // end returns false instead of copying.
        if (offset > bytes.size() || size > bytes.size() - offset) return false;
        std::memcpy(out, bytes.data() + offset, size);
        return true;
      },
      package, error);
}

bool ReadFile(const std::string& path, Package& package, std::string& error) {
  files::ReadOnlyFile file(path);
  int64_t size = file.RegularFileSize();
  // A negative size from RegularFileSize is taken to mean the file could not be opened. The output
  // package is cleared here, just as Parse clears it on failure.
  if (size < 0) {
    package = Package{};
    error = "The package cannot be opened.";
    return false;
  }
  return Parse(
      static_cast<uint64_t>(size), [&](uint64_t offset, size_t n, char* out) { return file.ReadAt(offset, n, out); },
      package, error);
}

bool HasPackageSignature(const std::string& path) {
  files::ReadOnlyFile file(path);
  int64_t size = file.RegularFileSize();
  if (size < static_cast<int64_t>(kTrailerSize)) return false;
  char trailer[kTrailerSize];
  if (!file.ReadAt(static_cast<uint64_t>(size) - kTrailerSize, kTrailerSize, trailer)) return false;
  // Only the trailer is tested, not the directory. So this costs one small read, and it can accept
  // a file that ReadFile then refuses.
  return IsPackageTrailer(trailer, size);
}

bool IsPackageTrailer(const char* trailer, int64_t fileSize) {
  return fileSize >= static_cast<int64_t>(kTrailerSize) && Le32(trailer) == kTrailerMagic &&
         Le32(trailer + 8) == static_cast<uint64_t>(fileSize) && Le32(trailer + 12) == 1;
}

bool VerifyChecksum(const std::string& path, const Package& package, std::string& error) {
  uint32_t crc = 0;
  // ChecksumOfFile reopens the path and fails when the file's size differs from the parsed
  // fileSize. A package resized since parsing is therefore reported here, not as a checksum
  // mismatch.
  if (!ChecksumOfFile(path, package.fileSize, crc)) {
    error = "The package changed or cannot be opened.";
    return false;
  }
  if (crc != package.storedCrc) {
    error = "The package is damaged or incompletely downloaded: its checksum does not match.";
    return false;
  }
  return true;
}

bool ExtractMember(const std::string& path, const Entry& entry, const Sink& sink, std::string& error) {
  files::ReadOnlyFile file(path);
  int64_t size = file.RegularFileSize();
  // The file is reopened by path, so the member's range is checked again against the file's
  // current size.
  if (size < 0 || entry.offset + entry.size > static_cast<uint64_t>(size)) {
    error = "The package changed or cannot be opened.";
    return false;
  }
  // The buffer is never larger than the member. An empty member allocates nothing, and the loop
  // never calls the sink for it.
  std::string piece(static_cast<size_t>(std::min<uint64_t>(kPieceSize, entry.size)), '\0');
  for (uint64_t done = 0; done < entry.size;) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(kPieceSize, entry.size - done));
    if (!file.ReadAt(entry.offset + done, n, piece.data())) {
      error = "The package's file " + entry.name + " cannot be read.";
      return false;
    }
    // A refusal from the sink stops the stream at once; pieces already handed over stay with the
    // sink.
    if (!sink(piece.data(), n)) {
      error = "The package's file " + entry.name + " cannot be written.";
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace umod
