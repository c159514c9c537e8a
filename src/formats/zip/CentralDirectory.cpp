#include "formats/zip/CentralDirectory.h"

#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/LittleEndian.h"
#include "platform/ReadOnlyFile.h"

namespace zip {
namespace {

constexpr size_t kEndRecordSize = 22;
constexpr size_t kMaxCommentSize = 65535;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kUnicodePathExtraId = 0x7075;
constexpr uint16_t kUtf8Flag = 1 << 11;
constexpr uint8_t kHostUnix = 3;
constexpr uint32_t kFileTypeMask = 0170000, kSymbolicLinkType = 0120000;

using bytes::Le16;
using bytes::Le32;
using bytes::Le64;

// The extra block's field of that id, or empty.
std::string ExtraField(const std::string& extra, uint16_t id) {
  size_t p = 0;
  while (p + 4 <= extra.size()) {
    uint16_t fieldId = Le16(extra.data() + p);
    size_t length = Le16(extra.data() + p + 2);
    if (p + 4 + length > extra.size()) break;
    if (fieldId == id) return extra.substr(p + 4, length);
    p += 4 + length;
  }
  return {};
}

// Where the end record starts: searched from the end, as unzip does.
bool HasSignature(const files::ReadOnlyFile& file, uint64_t offset, const char* signature) {
  char b[4];
  return file.ReadAt(offset, 4, b) && std::memcmp(b, signature, 4) == 0;
}

int64_t FindEndRecord(const files::ReadOnlyFile& file, int64_t size) {
  if (size < static_cast<int64_t>(kEndRecordSize)) return -1;
  size_t blockSize = static_cast<size_t>(std::min<int64_t>(size, kEndRecordSize + kMaxCommentSize));
  uint64_t blockStart = static_cast<uint64_t>(size) - blockSize;
  std::string block(blockSize, '\0');
  if (!file.ReadAt(blockStart, blockSize, block.data())) return -1;
  for (size_t p = blockSize - kEndRecordSize + 1; p-- > 0;)
    if (block.compare(p, 4, "PK\5\6") == 0) return static_cast<int64_t>(blockStart + p);
  return -1;
}

}  // namespace

bool IsValidUtf8(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[i]);
    size_t more;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + more >= bytes.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      auto cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = cp << 6 | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

std::string Cp437ToUtf8(const std::string& bytes) {
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return bytes;
  // A descriptor of its own for each name: listings run on several threads.
  iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return bytes;
  std::string in = bytes;
  std::string out(bytes.size() * 3, '\0');  // no CP437 character takes more than 3 bytes
  char* from = in.data();
  size_t fromLeft = in.size();
  char* to = out.data();
  size_t toLeft = out.size();
  const size_t done = iconv(cd, &from, &fromLeft, &to, &toLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) return bytes;
  out.resize(out.size() - toLeft);
  return out;
}

std::string EntryNameOf(const std::string& storedName, uint16_t flags, uint8_t madeOnHost, const std::string& extra) {
  const std::string unicodePath = ExtraField(extra, kUnicodePathExtraId);
  // Version 1, the checksum of the stored name, then the name in UTF-8.
  if (unicodePath.size() >= 5 && unicodePath[0] == 1) {
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(storedName.data()), static_cast<uInt>(storedName.size())));
    std::string name = unicodePath.substr(5);
    if (Le32(unicodePath.data() + 1) == crc && IsValidUtf8(name)) return name;
  }
  if (flags & kUtf8Flag) return storedName;
  if (madeOnHost == kHostUnix && IsValidUtf8(storedName)) return storedName;
  return Cp437ToUtf8(storedName);
}

std::vector<size_t> OverlappingEntries(const std::vector<CentralEntry>& entries) {
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return entries[a].localOffset < entries[b].localOffset; });
  std::vector<size_t> overlapping;
  uint64_t end = 0;
  bool first = true;
  for (size_t i : order) {
    const CentralEntry& e = entries[i];
    // The least each entry takes: its local header, its name and its data.
    if (!first && e.localOffset < end) overlapping.push_back(i);
    end = std::max(end, e.localOffset + kLocalHeaderSize + e.nameLength + e.compressedSize);
    first = false;
  }
  std::sort(overlapping.begin(), overlapping.end());
  return overlapping;
}

CentralDirectory ReadCentralDirectory(const std::string& path) {
  CentralDirectory result;
  files::ReadOnlyFile file(path);
  const int64_t size = file.RegularFileSize();
  const int64_t endRecord = FindEndRecord(file, size);
  if (endRecord < 0) return result;
  char record[kEndRecordSize];
  if (!file.ReadAt(static_cast<uint64_t>(endRecord), kEndRecordSize, record)) return result;
  uint64_t count = Le16(record + 10);
  uint64_t directorySize = Le32(record + 12);
  uint64_t directoryOffset = Le32(record + 16);
  // Where the directory must end: at the end record, or at the Zip64 end
  // record that the locator before it names.
  uint64_t directoryEnd = static_cast<uint64_t>(endRecord);
  if (endRecord >= 20 && HasSignature(file, static_cast<uint64_t>(endRecord - 20), "PK\6\7")) {
    char locator[20];
    if (!file.ReadAt(static_cast<uint64_t>(endRecord - 20), 20, locator)) return result;
    uint64_t stated = Le64(locator + 8);
    // The Zip64 end record stands right before its locator; a stub that the
    // offsets leave out moves it away from where the locator says.
    uint64_t real = static_cast<uint64_t>(endRecord - 20);
    uint64_t at = real >= 56 && !HasSignature(file, stated, "PK\6\6") ? real - 56 : stated;
    char zip64[56];
    if (!file.ReadAt(at, 56, zip64) || std::memcmp(zip64, "PK\6\6", 4) != 0) return result;
    count = Le64(zip64 + 32);
    directorySize = Le64(zip64 + 40);
    directoryOffset = Le64(zip64 + 48);
    directoryEnd = at;
  }
  if (directorySize > directoryEnd) return result;
  const uint64_t directoryStart = directoryEnd - directorySize;
  // unzip's correction: every offset is moved by the distance between where
  // the directory really starts and where the end record says it does.
  if (directoryStart > directoryOffset && !HasSignature(file, directoryOffset, "PK\1\2") &&
      HasSignature(file, directoryStart, "PK\1\2"))
    result.shift = directoryStart - directoryOffset;
  if (directorySize > (uint64_t{1} << 31)) return result;

  std::string directory(static_cast<size_t>(directorySize), '\0');
  if (!file.ReadAt(directoryOffset + result.shift, directory.size(), directory.data())) return result;
  size_t p = 0;
  for (uint64_t i = 0; i < count; ++i) {
    if (p + kCentralHeaderSize > directory.size() || directory.compare(p, 4, "PK\1\2") != 0) return result;
    const char* h = directory.data() + p;
    const uint8_t host = static_cast<uint8_t>(h[5]);
    const uint16_t flags = Le16(h + 8);
    CentralEntry e;
    e.compressedSize = Le32(h + 20);
    e.size = Le32(h + 24);
    e.nameLength = Le16(h + 28);
    const size_t extraLength = Le16(h + 30), commentLength = Le16(h + 32);
    const uint32_t attributes = Le32(h + 38);
    e.localOffset = Le32(h + 42);
    e.flags = flags;
    e.method = Le16(h + 10);
    e.crc32 = Le32(h + 16);
    if (p + kCentralHeaderSize + e.nameLength + extraLength + commentLength > directory.size()) return result;
    const std::string stored = directory.substr(p + kCentralHeaderSize, e.nameLength);
    const std::string extra = directory.substr(p + kCentralHeaderSize + e.nameLength, extraLength);
    // Zip64 values stand in the extra field in this order, each only when
    // its 32-bit field is full.
    const std::string zip64 = ExtraField(extra, kZip64ExtraId);
    size_t z = 0;
    for (uint64_t* value : {&e.size, &e.compressedSize, &e.localOffset}) {
      if (*value != 0xFFFFFFFFu) continue;
      if (z + 8 > zip64.size()) return result;
      *value = Le64(zip64.data() + z);
      z += 8;
    }
    e.localOffset += result.shift;
    e.name = EntryNameOf(stored, flags, host, extra);
    e.symbolicLink = host == kHostUnix && ((attributes >> 16) & kFileTypeMask) == kSymbolicLinkType;
    p += kCentralHeaderSize + e.nameLength + extraLength + commentLength;
    result.entries.push_back(std::move(e));
  }
  result.read = true;
  return result;
}

}  // namespace zip
