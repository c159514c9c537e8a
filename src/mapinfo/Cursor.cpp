/*
 * Decodes the package's primitive values from a bounded window of a ByteSource, advancing one
 * position as each value is read. Bytes come by one of three routes: straight from the source's
 * in-memory view when it offers one, through a 16 KiB read-ahead buffer for small reads, or
 * directly into the caller's memory for large ones. Strings arrive as Windows-1252 or UTF-16 and
 * are returned as UTF-8, with unassigned or unpaired code points replaced by U+FFFD. Any read past
 * the window, or one the source fails, throws PackageError.
 */
#include "mapinfo/Cursor.h"

#include <algorithm>
#include <cstring>

#include "platform/LittleEndian.h"

namespace mapinfo {
namespace {

constexpr size_t kReadAhead = 16 * 1024;
// No string of a package is anywhere near this long; a longer one is damage.
constexpr int32_t kLongestString = 64 * 1024;

// Encodes one code point as UTF-8 in 1 to 4 bytes; e.g. 0xE9 is below 0x800, so it becomes the two
// bytes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& text) {
  // 0x80 to 0x9F differ from Latin-1; 0 marks the five unassigned ones.
  static const uint16_t k80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    uint32_t code = c;
    // Bytes below 0x80 and from 0xA0 up keep their value as the code point; only the range 0x80 to
    // 0x9F goes through the table.
    if (c >= 0x80 && c < 0xA0) code = k80[c - 0x80] ? k80[c - 0x80] : 0xFFFD;
    AppendUtf8(out, code);
  }
  return out;
}

Cursor::Cursor(const ByteSource& source, uint64_t begin, uint64_t end)
    : source_(source), pos_(begin), end_(std::min(end, source.Size())) {
  if (pos_ > end_) throw PackageError("offset beyond the end of the file");
  viewAt_ = pos_;
  viewSize_ = source.View(pos_, &view_);
  // Sources without bytes in memory return 0, leaving view_ null, and InPlace then never asks
  // again, so every read in this cursor goes through Read's buffer or its direct path.
  if (!viewSize_) view_ = nullptr;
}

void Cursor::Seek(uint64_t pos) {
  if (pos > end_) throw PackageError("offset beyond the end of its data");
  pos_ = pos;
}

void Cursor::Skip(uint64_t count) {
  if (count > Left()) throw PackageError("size beyond the end of its data");
  pos_ += count;
}

void Cursor::Read(void* into, size_t count) {
  if (count > Left()) throw PackageError("unexpected end of data");
  if (const char* at = InPlace(count)) {
    if (count) std::memcpy(into, at, count);
    pos_ += count;
    return;
  }
  // Reads of more than half the buffer go straight into the caller's memory and leave the buffer
  // as it was.
  if (count > kReadAhead / 2) {
    if (!source_.ReadAt(pos_, into, count)) throw PackageError("read error");
    pos_ += count;
    return;
  }
  // Refills only when the requested bytes are not wholly in the buffer; e.g. a buffer at 0 holding
  // 16384 bytes serves 4 bytes at 100 from its offset 100 without touching the source.
  if (pos_ < bufferAt_ || pos_ + count > bufferAt_ + buffer_.size()) {
    // The fill is clipped to the window's end, so reading near the end never asks the source for
    // bytes beyond the window.
    const size_t fill = static_cast<size_t>(std::min<uint64_t>(kReadAhead, end_ - pos_));
    buffer_.resize(fill);
    if (!source_.ReadAt(pos_, buffer_.data(), fill)) throw PackageError("read error");
    bufferAt_ = pos_;
  }
  std::memcpy(into, buffer_.data() + (pos_ - bufferAt_), count);
  pos_ += count;
}

uint8_t Cursor::ReadU8() {
  uint8_t v;
  Read(&v, 1);
  return v;
}

const char* Cursor::InPlace(size_t count) {
  if (!view_ || count > Left()) return nullptr;
  // The view is taken again at the current position when pos_ lies before it or the bytes run past
  // it, for instance after a backward Seek.
  if (pos_ < viewAt_ || pos_ - viewAt_ + count > viewSize_) {
    viewAt_ = pos_;
    viewSize_ = source_.View(pos_, &view_);
    if (!viewSize_) view_ = nullptr;
  }
  // A source may return a shorter view, so the count is checked again; null tells the caller to
  // copy through Read.
  return view_ && count <= viewSize_ - (pos_ - viewAt_) ? view_ + (pos_ - viewAt_) : nullptr;
}

uint16_t Cursor::U16() {
  unsigned char b[2];
  Read(b, 2);
  return bytes::Le16(b);
}

uint32_t Cursor::U32() {
  unsigned char b[4];
  Read(b, 4);
  return bytes::Le32(b);
}

float Cursor::F32() {
  const uint32_t bits = U32();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Example: bytes 0x45 0x02 give 5 from the first byte's low six bits, its 0x40 bit asking for
// more, then 2 shifted left by 6, for 133 in all; with 0x80 also set in the first byte the result
// would be -133.
int32_t Cursor::Compact() {
  const uint8_t first = U8();
  const bool negative = first & 0x80;
  int64_t value = first & 0x3F;
  if (first & 0x40) {
    int shift = 6;
    for (int i = 1; i <= 3; ++i) {
      const uint8_t b = U8();
      value |= static_cast<int64_t>(b & 0x7F) << shift;
      shift += 7;
      if (!(b & 0x80)) return static_cast<int32_t>(negative ? -value : value);
    }
    // The fifth byte carries eight value bits and no continuation flag.
    value |= static_cast<int64_t>(U8()) << shift;
    // After four bytes the value holds 27 bits and the fifth byte lands at bit 27, so the total
    // can pass the int32 range and is refused.
    if (value > INT32_MAX) throw PackageError("compact index out of range");
  }
  return static_cast<int32_t>(negative ? -value : value);
}

std::string Cursor::Bytes(size_t count) {
  std::string out(count, '\0');
  if (count) Read(out.data(), count);
  return out;
}

std::string Cursor::String(bool lengthPrefixed) {
  if (!lengthPrefixed) {
    std::string text;
    for (;;) {
      const char c = static_cast<char>(U8());
      if (c == '\0') return Cp1252ToUtf8(text);
      // Bounded so that text with no terminating NUL cannot grow the string without limit.
      if (static_cast<int32_t>(text.size()) >= kLongestString) throw PackageError("string without its end");
      text += c;
    }
  }
  const int32_t length = Compact();
  // A zero length means an empty string with no bytes following it, not even a NUL.
  if (length == 0) return {};
  if (length > kLongestString || length < -kLongestString) throw PackageError("string too long");
  if (length > 0) {
    const auto count = static_cast<size_t>(length);
    // Names are plain ASCII nearly always, and then already UTF-8.
    auto ascii = [](const char* p, size_t n) {
      return std::all_of(p, p + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (const char* at = InPlace(count)) {
      // The last of the counted bytes must be the NUL; the text is then cut at its first NUL.
      if (at[count - 1] != '\0') throw PackageError("string without its end");
      pos_ += count;
      const size_t n = ::strnlen(at, count);
      return ascii(at, n) ? std::string(at, n) : Cp1252ToUtf8(std::string(at, n));
    }
    std::string text = Bytes(count);
    if (text.back() != '\0') throw PackageError("string without its end");
    text.resize(text.find('\0'));
    return ascii(text.data(), text.size()) ? text : Cp1252ToUtf8(text);
  }
  // A negative length counts UTF-16 units of two bytes each, the last unit being the terminator.
  const std::string units = Bytes(static_cast<size_t>(-length) * 2);
  if (units[units.size() - 1] != '\0' || units[units.size() - 2] != '\0') throw PackageError("string without its end");
  std::string out;
  // Stops before the final unit, which was just checked to be zero.
  for (size_t i = 0; i + 2 < units.size(); i += 2) {
    uint32_t unit = static_cast<unsigned char>(units[i]) | (static_cast<unsigned char>(units[i + 1]) << 8);
    if (unit == 0) break;
    // A high surrogate is joined with the next unit only when that unit lies before the terminator
    // and is a low surrogate; e.g. 0xD83D then 0xDE00 gives 0x1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 4 < units.size()) {
      const uint32_t low = static_cast<unsigned char>(units[i + 2]) | (static_cast<unsigned char>(units[i + 3]) << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        unit = 0xFFFD;
      }
    } else if (unit >= 0xD800 && unit < 0xE000) {
      unit = 0xFFFD;
    }
    AppendUtf8(out, unit);
  }
  return out;
}

}  // namespace mapinfo
