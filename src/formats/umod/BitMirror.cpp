/*
 * Reverses the bits of every byte with three routines of growing width. Each wider routine handles
 * whole blocks and passes the remainder down: Affine does 32 bytes at a time, then Shuffled does
 * 16, then Plain does 8 and finally single bytes. Unaligned loads and memcpy mean in and out need
 * no particular alignment. Ways reports each routine along with a run-time processor check, and
 * Fastest picks the first available one once and keeps it.
 */
#include "formats/umod/BitMirror.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace umod::mirror {
namespace {

// Eight bytes at a time by swapping ever smaller groups of bits.
void Plain(const unsigned char* in, unsigned char* out, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    std::memcpy(&x, in + i, 8);
    // Swaps neighbouring bits, then pairs, then nibbles. Byte 0x01 becomes 0x02, then 0x08, then
    // 0x80.
    x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
    std::memcpy(out + i, &x, 8);
  }
  // The last bytes, fewer than eight, go through the same three swaps one byte at a time.
  for (; i < n; ++i) {
    uint32_t b = in[i];
    b = ((b >> 1) & 0x55u) | ((b & 0x55u) << 1);
    b = ((b >> 2) & 0x33u) | ((b & 0x33u) << 2);
    out[i] = static_cast<unsigned char>(((b >> 4) & 0x0Fu) | ((b & 0x0Fu) << 4));
  }
}

#if defined(__x86_64__)
// Sixteen bytes at a time: each nibble's mirror is looked up with a shuffle.
__attribute__((target("ssse3"))) void Shuffled(const unsigned char* in, unsigned char* out, size_t n) {
  const __m128i table = _mm_setr_epi8(0x0, 0x8, 0x4, 0xC, 0x2, 0xA, 0x6, 0xE, 0x1, 0x9, 0x5, 0xD, 0x3, 0xB, 0x7, 0xF);
  const __m128i low = _mm_set1_epi8(0x0F);
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i lo = _mm_shuffle_epi8(table, _mm_and_si128(x, low));
    // The 16-bit shift carries bits across byte boundaries, and the mask drops them.
    const __m128i hi = _mm_shuffle_epi8(table, _mm_and_si128(_mm_srli_epi16(x, 4), low));
    // The mirrored low nibble becomes the high nibble and the mirrored high nibble becomes the low
    // one.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_slli_epi16(lo, 4), hi));
  }
  Plain(in + i, out + i, n - i);
}

// Thirty-two bytes per instruction: an affine transform over GF(2) whose
// matrix is the bit reversal (processors since about 2019).
__attribute__((target("avx2,gfni"))) void Affine(const unsigned char* in, unsigned char* out, size_t n) {
  const __m256i reversal = _mm256_set1_epi64x(0x8040201008040201LL);
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_gf2p8affine_epi64_epi8(x, reversal, 0));
  }
  Shuffled(in + i, out + i, n - i);
}
#endif

}  // namespace

std::vector<Way> Ways() {
#if defined(__x86_64__)
  const bool ssse3 = __builtin_cpu_supports("ssse3");
  // Affine also requires SSSE3 because it hands its remainder to Shuffled.
  const bool affine = ssse3 && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("gfni");
  return {{"affine", Affine, affine}, {"shuffled", Shuffled, ssse3}, {"plain", Plain, true}};
#else
  return {{"plain", Plain, true}};
#endif
}

MirrorFunction Fastest() {
  // Computed once on first use; initialisation of a function-local static is thread-safe.
  static const MirrorFunction fastest = [] {
    for (const Way& way : Ways())
      if (way.available) return way.mirror;
    return Plain;
  }();
  return fastest;
}

}  // namespace umod::mirror
