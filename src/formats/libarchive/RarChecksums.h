#pragma once
// What RAR archives store for their members that libarchive does not
// hand on: the data checksums (libarchive checks them for packed members
// but not for stored ones; the RAR backend checks those itself) and the
// packed sizes that the archive contents window shows.
#include <cstdint>
#include <string>
#include <vector>

namespace zip {

struct RarFileChecksum {
  std::string name;     // as stored, UTF-8 or 8-bit
  bool stored = false;  // kept as is, not packed
  bool hasCrc = false;
  uint32_t crc = 0;            // CRC-32 of the member's data (the zlib polynomial)
  bool hasPackedSize = false;  // false for a member split across volumes
  uint64_t packedSize = 0;
};

// The file headers of a RAR 4 or RAR 5 archive in order, folders and
// service headers left out. Reading stops quietly at anything it does not
// understand (encrypted headers, damage): what was read until then stays.
std::vector<RarFileChecksum> ReadRarChecksums(const std::string& path);

}  // namespace zip
