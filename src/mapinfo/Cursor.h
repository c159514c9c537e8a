#pragma once
// Reads the package's primitive encodings from a window of a ByteSource:
// little-endian numbers, compact indexes and strings. Every read is checked
// against the window; a read that does not fit throws PackageError, which
// the package reader turns into its "cannot read" result.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "mapinfo/ByteSource.h"

namespace mapinfo {

class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Cursor {
 public:
  // The window [begin, end) of the source; end is clipped to its size.
  Cursor(const ByteSource& source, uint64_t begin, uint64_t end);

  uint64_t Pos() const { return pos_; }
  uint64_t End() const { return end_; }
  uint64_t Left() const { return end_ - pos_; }
  void Seek(uint64_t pos);
  void Skip(uint64_t count);

  uint8_t U8() {
    // Straight from memory when the source holds the byte there.
    if (view_ && pos_ < end_ && pos_ >= viewAt_ && pos_ - viewAt_ < viewSize_)
      return static_cast<uint8_t>(view_[pos_++ - viewAt_]);
    return ReadU8();
  }
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32();
  // The variable-length signed integer of the packages (1 to 5 bytes).
  int32_t Compact();
  // A string as the package version stores it: a compact length (negative
  // for UTF-16) with a terminating NUL, or bare NUL-terminated text in the
  // oldest packages. Returned as UTF-8.
  std::string String(bool lengthPrefixed = true);
  std::string Bytes(size_t count);

 private:
  void Read(void* into, size_t count);
  uint8_t ReadU8();
  // The next `count` bytes in place, or null when they are not in memory.
  const char* InPlace(size_t count);

  const ByteSource& source_;
  uint64_t pos_, end_;
  // The source's own bytes from viewAt_ on when it holds them in memory
  // (they live as long as the source); null once it does not.
  const char* view_ = nullptr;
  uint64_t viewAt_ = 0;
  size_t viewSize_ = 0;
  // Otherwise a small read-ahead buffer: tables are read a few bytes at a time.
  std::vector<char> buffer_;
  uint64_t bufferAt_ = 0;
};

// Windows-1252 text (the packages' 8-bit strings) as UTF-8.
std::string Cp1252ToUtf8(const std::string& text);

}  // namespace mapinfo
