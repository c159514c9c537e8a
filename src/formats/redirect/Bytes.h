/*
 * Stores 32-bit values as four bytes, least significant first, either appended to a string or
 * written over bytes already there, and reads them back the same way. For example, 0x01020304
 * becomes 04 03 02 01.
 */
#pragma once
// Little-endian 32-bit fields of the redirect files.
#include <cstdint>
#include <string>

namespace redirect {

inline void PutU32(std::string& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  out.append(b, 4);
}

inline uint32_t GetU32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{u[0]} | uint32_t{u[1]} << 8 | uint32_t{u[2]} << 16 | uint32_t{u[3]} << 24;
}

inline void SetU32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace redirect
