/*
 * Writes and reads the .uz container: a 32-bit signature, the held file's name as a
 * length-prefixed package string, then the Huffman-coded output of the stage chain. EncodeUz runs
 * RLE, block sort and move-to-front, adds a second RLE for the disc signature, and finishes with
 * Huffman; DecodeUz undoes the stages in reverse order. The intermediate stages are held to a
 * limit a little above the caller's cap, and the final output to the cap itself. Names are checked
 * by IsSafeStoredName on the way in, and writers are expected to pass names that already satisfy
 * it.
 */
#include "formats/redirect/UzFile.h"

#include "formats/redirect/BlockSort.h"
#include "formats/redirect/Bytes.h"
#include "formats/redirect/Huffman.h"
#include "formats/redirect/MoveToFront.h"
#include "formats/redirect/Rle.h"

namespace redirect {

namespace {

// Counts the NUL, so names are at most 1023 bytes; IsSafeStoredName uses >= against the same
// limit.
constexpr int32_t kMaxNameLength = 1024;  // with the terminating NUL

// The packages' variable-length integer: sign and 6 bits, then 7 bits a byte.
void PutCompact(std::string& out, int32_t value) {
  // Unsigned negation takes the magnitude, so INT32_MIN does not overflow.
  uint32_t v = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  // First byte: bit 7 is the sign, bit 6 means more bytes follow, and the low 6 bits hold value
  // bits. For 100, the low six bits are 0x24 and 1 remains, so the bytes are 0x64 then 0x01.
  unsigned char b = static_cast<unsigned char>((value < 0 ? 0x80 : 0) | (v & 0x3F));
  v >>= 6;
  if (v) b |= 0x40;
  out.push_back(static_cast<char>(b));
  while (v) {
    b = static_cast<unsigned char>(v & 0x7F);
    v >>= 7;
    if (v) b |= 0x80;
    out.push_back(static_cast<char>(b));
  }
}

// At most five bytes, 6 + 7 + 7 + 7 + 8 = 35 bits. The fifth byte has no continuation flag, and
// all 8 of its bits are value bits.
bool GetCompact(std::string_view in, size_t& pos, int32_t& value) {
  if (pos >= in.size()) return false;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(in[i]); };
  const unsigned char first = byte(pos++);
  uint64_t v = first & 0x3F;
  bool more = first & 0x40;
  for (int shift = 6, i = 1; more && i < 5; ++i) {
    if (pos >= in.size()) return false;
    const unsigned char b = byte(pos++);
    if (i == 4) {
      v |= uint64_t{b} << shift;
      break;
    }
    v |= uint64_t{b & 0x7Fu} << shift;
    more = b & 0x80;
    shift += 7;
  }
  // Magnitudes above INT32_MAX are refused, so the negation below cannot overflow.
  if (v > 0x7FFFFFFF) return false;
  value = (first & 0x80) ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
  return true;
}

bool ReadName(std::string_view in, size_t& pos, std::string& name, std::string& error) {
  int32_t length = 0;
  if (!GetCompact(in, pos, length)) {
    error = "the stored file name's length is damaged";
    return false;
  }
  // A positive length counts single-byte characters and a negative one counts UTF-16 units, both
  // including the terminator; zero is refused.
  if (length == 0 || length > kMaxNameLength || length < -kMaxNameLength) {
    error = "the stored file name's length " + std::to_string(length) + " is out of range";
    return false;
  }
  name.clear();
  if (length > 0) {
    const auto n = static_cast<size_t>(length);
    // Written as a subtraction so that pos + n cannot overflow. GetCompact has left pos within the
    // input.
    if (in.size() - pos < n) {
      error = "the stored file name runs past the end";
      return false;
    }
    // Copies the name without its terminator, which is checked on the next line.
    name.assign(in.substr(pos, n - 1));
    if (in[pos + n - 1] != '\0') {
      error = "the stored file name has no terminator";
      return false;
    }
    pos += n;
  } else {
    // UTF-16: only the byte-sized characters a file name of the game has.
    const auto n = static_cast<size_t>(-length);
    // Halving the remaining bytes avoids overflow in 2 * n; an odd byte left at the end is
    // ignored.
    if ((in.size() - pos) / 2 < n) {
      error = "the stored file name runs past the end";
      return false;
    }
    for (size_t k = 0; k < n; ++k) {
      // Each unit is assembled from two bytes, low byte first.
      const unsigned unit = static_cast<unsigned char>(in[pos + 2 * k]) |
                            static_cast<unsigned>(static_cast<unsigned char>(in[pos + 2 * k + 1])) << 8;
      if (k + 1 == n) {
        if (unit != 0) {
          error = "the stored file name has no terminator";
          return false;
        }
      } else if (unit > 0x7F) {
        error = "the stored file name has a character outside ASCII";
        return false;
      } else {
        name.push_back(static_cast<char>(unit));
      }
    }
    // Skips every unit, the terminator included.
    pos += 2 * n;
  }
  if (!IsSafeStoredName(name)) {
    error = "the stored file name is not a plain file name";
    return false;
  }
  return true;
}

}  // namespace

bool IsSafeStoredName(std::string_view name) {
  if (name.empty() || name.size() >= kMaxNameLength || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    // Refuses control bytes, DEL, both path separators and the drive colon. Bytes 0x80 and above
    // are allowed.
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::string EncodeUz(std::string_view data, std::string_view name, int32_t signature) {
  // The stage order must mirror DecodeUz exactly in reverse, or the data will not decode.
  std::string staged = BlockSortEncode(RleEncode(data));
  MoveToFrontEncode(staged);
  // Only the disc signature adds the second RLE; any other value, including kUzSignature, is
  // written without it.
  if (signature == kUzSignatureDisc) staged = RleEncode(staged);
  std::string out;
  PutU32(out, static_cast<uint32_t>(signature));
  // The length includes the NUL and is positive, so readers take the name as single-byte
  // characters.
  PutCompact(out, static_cast<int32_t>(name.size() + 1));
  out.append(name);
  out.push_back('\0');
  out += HuffmanEncode(staged);
  return out;
}

bool DecodeUz(std::string_view file, UzContents& out, std::string& error, uint64_t cap) {
  out = UzContents();
  if (file.size() < 4) {
    error = "the file is too short for a signature";
    return false;
  }
  const auto signature = static_cast<int32_t>(GetU32(file.data()));
  if (signature != kUzSignature && signature != kUzSignatureDisc) {
    error = "unknown signature " + std::to_string(signature);
    return false;
  }
  size_t pos = 4;
  std::string name;
  if (!ReadName(file, pos, name, error)) return false;
  // The stages between grow by a fifth at most on the way in, so they may
  // hold a little more than the content.
  const uint64_t stageCap = cap + cap / 4 + 4096;
  std::string a, b;
  if (!HuffmanDecode(file.substr(pos), a, error, stageCap)) return false;
  if (signature == kUzSignatureDisc) {
    if (!RleDecode(a, b, error, stageCap)) return false;
    a.swap(b);
  }
  MoveToFrontDecode(a);
  if (!BlockSortDecode(a, b, error, stageCap)) return false;
  // Releases the buffer's memory before the last stage to lower the peak memory use.
  std::string().swap(a);
  if (!RleDecode(b, a, error, cap)) return false;
  out.signature = signature;
  out.name = std::move(name);
  out.data = std::move(a);
  return true;
}

}  // namespace redirect
