/*
 * Walks the headers of a RAR 4 or RAR 5 archive straight from the file, after ReadRarChecksums
 * picks the layout from the signature, and collects one RarFileChecksum per member header it
 * accepts. Both readers keep a file position, read each header into memory, check every offset
 * against the header and file sizes before using it, and step to the next header past the member's
 * data. Any failed read or check ends the walk, and what was gathered stays in out. RAR 5 headers
 * are parsed through Cursor, whose failure flag stays set once cleared.
 */
#include "formats/libarchive/RarChecksums.h"

#include <algorithm>
#include <string_view>

#include "platform/LittleEndian.h"
#include "platform/ReadOnlyFile.h"

namespace zip {
namespace {

constexpr std::string_view kRar4("Rar!\x1A\x07\x00", 7);
constexpr std::string_view kRar5("Rar!\x1A\x07\x01\x00", 8);
// Upper bound on a RAR 5 header's size, so that a damaged size field cannot ask for a huge
// allocation.
constexpr uint64_t kMaxHeader = 1 << 20;

uint16_t Le16(const std::string& b, size_t at) { return bytes::Le16(b.data() + at); }
uint32_t Le32(const std::string& b, size_t at) { return bytes::Le32(b.data() + at); }

void ReadRar4(const files::ReadOnlyFile& file, uint64_t size, std::vector<RarFileChecksum>& out) {
  uint64_t at = kRar4.size();
  std::string head(7, '\0');
  // The 7 fixed bytes are read first to learn the block's size; the whole block, these 7 included,
  // is then read again from the same position.
  while (at + 7 <= size && file.ReadAt(at, 7, head.data())) {
    const unsigned type = static_cast<unsigned char>(head[2]);
    const uint32_t flags = Le16(head, 3);
    const uint64_t headSize = Le16(head, 5);
    if (headSize < 7 || at + headSize > size) return;
    std::string block(headSize, '\0');
    if (!file.ReadAt(at, headSize, block.data())) return;
    uint64_t dataSize = 0;
    if (flags & 0x8000) {
      if (headSize < 11) return;
      dataSize = Le32(block, 7);
    }
    if (type == 0x74) {
      if (headSize < 32) return;
      if (flags & 0x100) {
        if (headSize < 40) return;
        // With flag 0x100 the 32-bit value at offset 32 is the high half of the data size, and the
        // name starts 8 bytes later, at 40 instead of 32.
        dataSize |= uint64_t{Le32(block, 32)} << 32;
      }
      const size_t nameAt = (flags & 0x100) ? 40 : 32;
      const size_t nameSize = Le16(block, 26);
      const bool folder = (flags & 0xE0) == 0xE0;
      const bool split = (flags & 0x03) != 0;
      if (nameAt + nameSize > headSize) return;
      if (!folder) {
        RarFileChecksum f;
        f.name = block.substr(nameAt, nameSize);
        // A Unicode name follows the 8-bit one after a NUL.
        f.name = f.name.substr(0, f.name.find('\0'));
        f.stored = block[25] == 0x30;
        f.hasCrc = !split;
        f.crc = Le32(block, 16);
        f.hasPackedSize = !split;
        f.packedSize = dataSize;
        out.push_back(std::move(f));
      }
    } else if (type == 0x7B) {
      return;
    }
    // A data size past the end would wrap the position round to an earlier
    // header and never end.
    if (dataSize > size - at - headSize) return;
    // For example, at 7 with headSize 32 and dataSize 100, the next header is read at 139.
    at += headSize + dataSize;
  }
}

// RAR 5's variable-length integers, read from a header in memory.
struct Cursor {
  const std::string& b;
  size_t at = 0;
  bool ok = true;
  // Seven bits per byte, lowest first, for as long as the top bit is set; shifts 0 to 63 allow 10
  // bytes at most. Running off the buffer or past 10 bytes clears ok and yields 0. Nothing sets ok
  // again, so one check after several reads covers them all.
  uint64_t Vint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= b.size()) break;
      const unsigned char c = static_cast<unsigned char>(b[at++]);
      v |= uint64_t{c & 0x7Fu} << shift;
      if (!(c & 0x80)) return v;
    }
    ok = false;
    return 0;
  }
  uint32_t Fixed32() {
    if (at + 4 > b.size()) {
      ok = false;
      return 0;
    }
    const uint32_t v = Le32(b, at);
    at += 4;
    return v;
  }
};

void ReadRar5(const files::ReadOnlyFile& file, uint64_t size, std::vector<RarFileChecksum>& out) {
  uint64_t at = kRar5.size();
  while (at + 5 <= size) {
    // CRC-32, then the header's size as a variable-length integer.
    std::string sizeBytes(static_cast<size_t>(std::min<uint64_t>(10, size - at - 4)), '\0');
    if (!file.ReadAt(at + 4, sizeBytes.size(), sizeBytes.data())) return;
    Cursor sizeCursor{sizeBytes};
    const uint64_t headerSize = sizeCursor.Vint();
    if (!sizeCursor.ok || headerSize == 0 || headerSize > kMaxHeader) return;
    // The header proper starts after the 4 CRC bytes and the size field's own bytes, and
    // headerSize counts neither. For example, a one-byte size field puts it at at + 5.
    const uint64_t headerAt = at + 4 + sizeCursor.at;
    if (headerAt + headerSize > size) return;
    std::string header(headerSize, '\0');
    if (!file.ReadAt(headerAt, headerSize, header.data())) return;
    Cursor c{header};
    const uint64_t type = c.Vint();
    const uint64_t flags = c.Vint();
    if (flags & 0x01) c.Vint();  // extra area size
    const uint64_t dataSize = (flags & 0x02) ? c.Vint() : 0;
    if (!c.ok || type == 4 || type == 5) return;  // encrypted headers, or the end
    if (type == 2) {
      const uint64_t fileFlags = c.Vint();
      c.Vint();  // unpacked size
      c.Vint();  // attributes
      if (fileFlags & 0x02) c.Fixed32();
      RarFileChecksum f;
      f.hasCrc = (fileFlags & 0x04) != 0 && !(flags & 0x18);  // not split across volumes
      if (fileFlags & 0x04) f.crc = c.Fixed32();
      const uint64_t compression = c.Vint();
      c.Vint();  // host
      const uint64_t nameSize = c.Vint();
      if (!c.ok || c.at + nameSize > header.size()) return;
      f.name = header.substr(c.at, nameSize);
      // Bits 7 to 9 of the compression value, where 0 means stored. For example, 0x80 gives 1, a
      // packed member.
      f.stored = ((compression >> 7) & 7) == 0;
      f.hasPackedSize = !(flags & 0x18);
      f.packedSize = dataSize;
      // Members with file flag 0x01 are left out, but the walk still steps past their data.
      if (!(fileFlags & 0x01)) out.push_back(std::move(f));
    }
    if (dataSize > size - headerAt - headerSize) return;  // past the end: no wrapping round
    at = headerAt + headerSize + dataSize;
  }
}

}  // namespace

std::vector<RarFileChecksum> ReadRarChecksums(const std::string& path) {
  std::vector<RarFileChecksum> out;
  files::ReadOnlyFile file(path);
  const int64_t size = file.RegularFileSize();
  // This also catches a negative size from RegularFileSize. RAR 4 matches on its 7 signature bytes
  // alone, while RAR 5 needs all 8.
  if (size < 8) return out;
  std::string signature(8, '\0');
  if (!file.ReadAt(0, 8, signature.data())) return out;
  if (signature.compare(0, kRar4.size(), kRar4) == 0)
    ReadRar4(file, static_cast<uint64_t>(size), out);
  else if (signature == kRar5)
    ReadRar5(file, static_cast<uint64_t>(size), out);
  return out;
}

}  // namespace zip
