#pragma once
// Numbers stored little-endian, as every file format the program reads
// stores them (archives, installer packages, the games' packages), read
// from bytes at any alignment.
#include <cstdint>

namespace bytes {

inline uint16_t Le16(const void* p) {
  const auto* b = static_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

inline uint32_t Le32(const void* p) {
  const auto* b = static_cast<const unsigned char*>(p);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

inline uint64_t Le64(const void* p) {
  const auto* b = static_cast<const unsigned char*>(p);
  return uint64_t{Le32(b)} | uint64_t{Le32(b + 4)} << 32;
}

}  // namespace bytes
