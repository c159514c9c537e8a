#pragma once
// Our own reading of an archive's central directory, for what libzip does
// not tell: where the archive really starts in a self-extracting file whose
// offsets leave out the program stub, where each entry's data lies, the
// names as Info-ZIP's unzip gives them, and which entries are links.
#include <cstdint>
#include <string>
#include <vector>

namespace zip {

struct CentralEntry {
  std::string name;          // UTF-8, by the unzip rule (see EntryNameOf)
  uint64_t localOffset = 0;  // corrected by the shift
  uint64_t compressedSize = 0;
  uint64_t size = 0;
  uint16_t nameLength = 0;
  uint16_t flags = 0;   // general purpose bits (bit 0: encrypted)
  uint16_t method = 0;  // 0 stored, 8 deflated, ...
  uint32_t crc32 = 0;
  bool symbolicLink = false;
};

struct CentralDirectory {
  bool read = false;  // false: not an archive we could read by hand
  // By how much every offset of the archive falls short: the bytes of a
  // program stub that the offsets do not count. 0 for a normal archive.
  uint64_t shift = 0;
  std::vector<CentralEntry> entries;  // in directory order, folders included
};

CentralDirectory ReadCentralDirectory(const std::string& path);

// The name of an entry as unzip gives it: the Unicode Path extra field when
// its checksum matches the stored name; else the stored bytes when the
// UTF-8 flag is set; else, for an archive made on Unix, the stored bytes
// when they are valid UTF-8; else the bytes read as CP437.
std::string EntryNameOf(const std::string& storedName, uint16_t flags, uint8_t madeOnHost, const std::string& extra);

// The first entries whose data overlap another's (an archive bomb), by
// index; empty when none does.
std::vector<size_t> OverlappingEntries(const std::vector<CentralEntry>& entries);

bool IsValidUtf8(const std::string& bytes);
std::string Cp437ToUtf8(const std::string& bytes);

}  // namespace zip
