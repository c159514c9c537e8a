#pragma once
// The games' own installer packages (.umod for Unreal Tournament, .ut2mod
// for Unreal Tournament 2003, .ut4mod, of the same format, for Unreal
// Tournament 2004): a reader of the trailer and the file
// directory, and streaming of the stored (uncompressed) member files.
//
// The package is read from its end: a 20-byte trailer names the directory's
// offset and the file's size; the directory holds a compact-index count and
// one record per member. Every count, offset and length is checked against
// the file's real size before anything is allocated for it, so a crafted
// package can neither make the reader allocate what the file does not hold
// nor point it outside the file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace umod {

constexpr uint32_t kTrailerMagic = 0x9FE3C5A3;
constexpr uint64_t kTrailerSize = 20;
// The smallest directory record: a one-byte name length, a one-character
// name with its NUL, then offset, size and flags.
constexpr uint64_t kMinEntrySize = 1 + 1 + 12;
// Longer names are refused, as the games' own extractor refuses them.
constexpr uint64_t kMaxNameLength = 255;

struct Entry {
  std::string name;  // as stored, backslashes and all, without its NUL
  uint64_t offset = 0;
  uint64_t size = 0;
  uint32_t flags = 0;
  // The name's last component: the only name a member is ever placed under.
  std::string BareName() const;
  // System\Manifest.ini, .int and the localized copies: the package's own
  // setup files, never installed over the game's.
  bool IsManifest() const;
};

struct Package {
  uint64_t fileSize = 0;
  uint64_t tableOffset = 0;
  uint32_t storedCrc = 0;
  std::vector<Entry> entries;
};

// Reads `size` bytes at `offset` into `out`; false when they cannot all be
// read.
using ReadAt = std::function<bool(uint64_t offset, size_t size, char* out)>;

// Parses a package of `fileSize` bytes. On failure returns false and sets
// `error` to a sentence that says what is wrong.
bool Parse(uint64_t fileSize, const ReadAt& read, Package& package, std::string& error);
bool ParseBytes(std::string_view bytes, Package& package, std::string& error);
// Opens the file and parses it; a file that cannot be opened is an error too.
bool ReadFile(const std::string& path, Package& package, std::string& error);

// Whether the file ends with the package trailer (magic, version 1 and its
// own size as the file's size): the archive test's signature check.
bool HasPackageSignature(const std::string& path);
// The same over the file's last kTrailerSize bytes, already read.
bool IsPackageTrailer(const char* trailer, int64_t fileSize);

// Whether a stored name may be installed: separated by backslashes or
// slashes into non-empty components, none of them "." or "..", no drive
// letter, nothing absolute, no NUL or control character.
bool IsSafeMemberName(std::string_view name);

// CRC-32 with polynomial 0x04C11DB7, most significant bit first, start and
// final XOR 0xFFFFFFFF. Chainable: pass the previous result as `crc`.
uint32_t Crc32(const char* data, size_t size, uint32_t crc = 0);

// The checksum of a package file's bytes before its trailer, read in bounded
// pieces. False when the file is not `fileSize` bytes long or cannot be read.
bool ChecksumOfFile(const std::string& path, uint64_t fileSize, uint32_t& crc);

// Whether the bytes before the trailer match the stored checksum. Reads the
// file in bounded pieces.
bool VerifyChecksum(const std::string& path, const Package& package, std::string& error);

// Streams one member to `sink` in bounded pieces. False (with `error`) when
// the file cannot be read or the sink refuses a piece.
using Sink = std::function<bool(const char* data, size_t size)>;
bool ExtractMember(const std::string& path, const Entry& entry, const Sink& sink, std::string& error);

}  // namespace umod
