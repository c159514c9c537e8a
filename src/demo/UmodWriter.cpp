/*
 * Lays out an installer package in one string: each member's bytes back to back from offset 0,
 * while a directory is built beside it. The directory holds a compact-index count, then for each
 * member a compact-index name length, the NUL-terminated name, and little-endian offset, size and
 * flags. It follows the members, and a five-field trailer ends the file, its checksum covering
 * members and directory but not the trailer.
 */
#include "demo/UmodWriter.h"

#include "formats/umod/UmodPackage.h"

namespace demo {
namespace {

// The engine's compact index: sign, "more" and 6 bits in the first byte,
// "more" and 7 bits in up to three more, 8 bits in a fifth.
void AppendCompactIndex(std::string& out, int64_t value) {
  // Encodes the magnitude, with the sign in bit 7 of the first byte: 100 gives 0x64 0x01 (low bits
  // 36 plus the "more" bit 0x40, then 1), and -5 gives 0x85.
  uint64_t v = static_cast<uint64_t>(value < 0 ? -value : value);
  unsigned char first = static_cast<unsigned char>((value < 0 ? 0x80 : 0) | (v & 0x3F));
  v >>= 6;
  if (v != 0) first |= 0x40;
  out.push_back(static_cast<char>(first));
  for (int i = 1; v != 0 && i < 5; ++i) {
    if (i < 4) {
      unsigned char b = static_cast<unsigned char>(v & 0x7F);
      v >>= 7;
      if (v != 0) b |= 0x80;
      out.push_back(static_cast<char>(b));
    } else {
      // The fifth byte has no "more" bit and takes the last 8 bits whole.
      out.push_back(static_cast<char>(v & 0xFF));
      v = 0;
    }
  }
}

void AppendLittleEndian32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string BuildUmod(const std::vector<UmodMember>& members) {
  std::string out;
  std::string table;
  AppendCompactIndex(table, static_cast<int64_t>(members.size()));
  for (const UmodMember& m : members) {
    // The length counts the terminating NUL pushed after the name.
    AppendCompactIndex(table, static_cast<int64_t>(m.name.size() + 1));
    table += m.name;
    table.push_back('\0');
    // out.size() before this member's data is appended is the offset where that data will start.
    AppendLittleEndian32(table, static_cast<uint32_t>(out.size()));
    AppendLittleEndian32(table, static_cast<uint32_t>(m.data.size()));
    AppendLittleEndian32(table, m.flags);
    out += m.data;
  }
  // The directory starts right after the last member's bytes.
  const uint32_t tableOffset = static_cast<uint32_t>(out.size());
  out += table;
  const uint32_t crc = umod::Crc32(out.data(), out.size());
  AppendLittleEndian32(out, umod::kTrailerMagic);
  AppendLittleEndian32(out, tableOffset);
  // Eight trailer bytes are already there and three four-byte fields follow, so this is the
  // finished file's size.
  AppendLittleEndian32(out, static_cast<uint32_t>(out.size() + 12));
  AppendLittleEndian32(out, 1);
  AppendLittleEndian32(out, crc);
  return out;
}

}  // namespace demo
