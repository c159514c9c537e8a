// The packages' checksum is CRC-32 computed most significant bit first.
// That is the common bit-reflected CRC-32 seen in a mirror: reversing the
// bits of every input byte, and of the register before and after, turns one
// into the other. So the bytes are mirrored in small pieces that stay in the
// processor's cache (BitMirror.h) and handed to libdeflate's CRC-32, which uses the
// carry-less multiply instructions; a 200 MB package is checked in a fraction
// of the time it takes to copy it, where a table-driven loop took longer
// than the copy.
#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "formats/umod/BitMirror.h"
#include "formats/umod/UmodPackage.h"
#include "platform/ReadOnlyFile.h"

namespace umod {
namespace {

constexpr size_t kMirrorPiece = 16 << 10;
constexpr size_t kReadPiece = 256 << 10;

uint32_t MirrorBits32(uint32_t x) {
  x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
  x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
  x = ((x >> 4) & 0x0F0F0F0Fu) | ((x & 0x0F0F0F0Fu) << 4);
  return __builtin_bswap32(x);
}

}  // namespace

uint32_t Crc32(const char* data, size_t size, uint32_t crc) {
  unsigned char mirrored[kMirrorPiece];
  const mirror::MirrorFunction mirrorBytes = mirror::Fastest();
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  uint32_t reflected = MirrorBits32(crc);
  while (size > 0) {
    const size_t n = std::min(size, kMirrorPiece);
    mirrorBytes(p, mirrored, n);
    reflected = libdeflate_crc32(reflected, mirrored, n);
    p += n;
    size -= n;
  }
  return MirrorBits32(reflected);
}

bool ChecksumOfFile(const std::string& path, uint64_t fileSize, uint32_t& crc) {
  files::ReadOnlyFile file(path);
  if (fileSize < kTrailerSize || file.RegularFileSize() != static_cast<int64_t>(fileSize)) return false;
  // Pieces small enough to stay in the cache between the read and the sum.
  std::string piece(kReadPiece, '\0');
  const uint64_t end = fileSize - kTrailerSize;
  uint32_t sum = 0;
  for (uint64_t at = 0; at < end;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kReadPiece, end - at));
    if (!file.ReadAt(at, n, piece.data())) return false;
    sum = Crc32(piece.data(), n, sum);
    at += n;
  }
  crc = sum;
  return true;
}

}  // namespace umod
