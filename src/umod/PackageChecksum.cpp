// The packages' checksum is CRC-32 computed most significant bit first.
// That is the common bit-reflected CRC-32 seen in a mirror: reversing the
// bits of every input byte, and of the register before and after, turns one
// into the other. So the bytes are mirrored in small pieces that stay in the
// processor's cache and handed to libdeflate's CRC-32, which uses the
// carry-less multiply instructions; a 200 MB package is checked in a fraction
// of the time it takes to copy it, where a table-driven loop took longer
// than the copy.
#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ReadOnlyFile.h"
#include "umod/UmodPackage.h"

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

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

// Reverses the bits of every byte, eight bytes at a time.
void MirrorBytesPlain(const unsigned char* in, unsigned char* out, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    std::memcpy(&x, in + i, 8);
    x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
    std::memcpy(out + i, &x, 8);
  }
  for (; i < n; ++i) {
    uint32_t b = in[i];
    b = ((b >> 1) & 0x55u) | ((b & 0x55u) << 1);
    b = ((b >> 2) & 0x33u) | ((b & 0x33u) << 2);
    out[i] = static_cast<unsigned char>(((b >> 4) & 0x0Fu) | ((b & 0x0Fu) << 4));
  }
}

#if defined(__x86_64__)
// Sixteen bytes at a time: each nibble's mirror is looked up with a shuffle.
__attribute__((target("ssse3"))) void MirrorBytesShuffled(const unsigned char* in, unsigned char* out, size_t n) {
  const __m128i table = _mm_setr_epi8(0x0, 0x8, 0x4, 0xC, 0x2, 0xA, 0x6, 0xE, 0x1, 0x9, 0x5, 0xD, 0x3, 0xB, 0x7, 0xF);
  const __m128i low = _mm_set1_epi8(0x0F);
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i lo = _mm_shuffle_epi8(table, _mm_and_si128(x, low));
    const __m128i hi = _mm_shuffle_epi8(table, _mm_and_si128(_mm_srli_epi16(x, 4), low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_slli_epi16(lo, 4), hi));
  }
  MirrorBytesPlain(in + i, out + i, n - i);
}
#endif

void MirrorBytes(const unsigned char* in, unsigned char* out, size_t n) {
#if defined(__x86_64__)
  static const bool shuffle = __builtin_cpu_supports("ssse3");
  if (shuffle) return MirrorBytesShuffled(in, out, n);
#endif
  MirrorBytesPlain(in, out, n);
}

}  // namespace

uint32_t Crc32(const char* data, size_t size, uint32_t crc) {
  unsigned char mirrored[kMirrorPiece];
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  uint32_t reflected = MirrorBits32(crc);
  while (size > 0) {
    const size_t n = std::min(size, kMirrorPiece);
    MirrorBytes(p, mirrored, n);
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
