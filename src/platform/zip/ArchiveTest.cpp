// The archive test: is this file an archive the component reads? A ZIP
// archive, plain or behind a program stub, an installer package, a 7-Zip or
// a RAR archive, each told by its signature. It looks only at the file's
// first 2,048 bytes and at its last 22, where the end-of-central-directory
// record and the package trailer live, through one open of the file, so it
// stays cheap enough to run over a whole folder at every refresh.

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "platform/zip/ArchiveBackend.h"
#include "platform/zip/ZipBuilder.h"
#include "umod/UmodPackage.h"

namespace zip {
namespace {

constexpr std::string_view kInstallShieldStub = "InstallShield Self-Extracting Stub Program";
constexpr size_t kStubScanBytes = 2048;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kMaxCommentSize = 65535;
constexpr char kEndSignature[4] = {'P', 'K', 5, 6};
constexpr char kCentralSignature[4] = {'P', 'K', 1, 2};
constexpr std::string_view kSevenZipSignature("7z\xBC\xAF\x27\x1C", 6);
constexpr std::string_view kRar4Signature("Rar!\x1A\x07\x00", 7);
constexpr std::string_view kRar5Signature("Rar!\x1A\x07\x01\x00", 8);

uint32_t LittleEndian32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// What the test reads of every file through its one open: the first bytes
// (the signatures and the stub) and the last ones (the end record and the
// package trailer). Only a ZIP archive with a comment needs more.
constexpr size_t kTailBytes = kEndRecordSize;
static_assert(kTailBytes >= umod::kTrailerSize, "the tail holds the package trailer");

struct Ends {
  std::string head;  // the first kStubScanBytes bytes, or the whole file
  char tail[kTailBytes] = {};
  bool tailRead = false;
};

Ends ReadEnds(const files::ReadOnlyFile& file, int64_t size) {
  Ends ends;
  ends.head.resize(static_cast<size_t>(std::min<int64_t>(size, kStubScanBytes)));
  if (!ends.head.empty() && !file.ReadAt(0, ends.head.size(), ends.head.data())) ends.head.clear();
  if (size >= static_cast<int64_t>(kTailBytes))
    ends.tailRead = file.ReadAt(static_cast<uint64_t>(size) - kTailBytes, kTailBytes, ends.tail);
  return ends;
}

bool StartsWithInstallShieldStub(const Ends& ends) {
  std::string head = ends.head;
  std::replace(head.begin(), head.end(), '\0', ' ');
  return head.find(kInstallShieldStub) != std::string::npos;
}

// Searches the end block from its start for an end record whose central
// directory offset points at a central file header.
bool HasEndRecordWithComment(const files::ReadOnlyFile& file, int64_t size) {
  size_t blockSize = static_cast<size_t>(std::min<int64_t>(size, kEndRecordSize + kMaxCommentSize));
  if (blockSize < kEndRecordSize) return false;
  int64_t blockStart = size - static_cast<int64_t>(blockSize);
  std::vector<char> block(blockSize);
  if (!file.ReadAt(blockStart, blockSize, block.data())) return false;

  const char* begin = block.data();
  const char* end = begin + blockSize;
  const char* last = end - kEndRecordSize;  // a candidate needs 18 bytes after its signature
  for (const char* p = begin; p <= last; ++p) {
    p = static_cast<const char*>(std::memchr(p, 'P', static_cast<size_t>(last - p) + 1));
    if (!p) break;
    if (std::memcmp(p, kEndSignature, 4) != 0) continue;
    int64_t directory = LittleEndian32(p + 16);
    if (directory + 4 > size) continue;
    char header[4];
    bool inBlock = directory >= blockStart;
    if (inBlock) {
      std::memcpy(header, begin + (directory - blockStart), 4);
    } else if (!file.ReadAt(directory, 4, header)) {
      continue;
    }
    if (std::memcmp(header, kCentralSignature, 4) == 0) return true;
  }
  return false;
}

bool StartsWith(const Ends& ends, std::string_view signature) {
  return ends.head.size() >= signature.size() && std::string_view(ends.head.data(), signature.size()) == signature;
}

bool HasPackageTrailer(const Ends& ends, int64_t size) {
  const int64_t trailerSize = static_cast<int64_t>(umod::kTrailerSize);
  if (size < trailerSize) return false;
  if (ends.tailRead) return umod::IsPackageTrailer(ends.tail + (kTailBytes - umod::kTrailerSize), size);
  // A file shorter than the tail is all in the head.
  if (size < static_cast<int64_t>(kTailBytes) && static_cast<int64_t>(ends.head.size()) == size)
    return umod::IsPackageTrailer(ends.head.data() + (size - trailerSize), size);
  return false;
}

bool IsZip(const files::ReadOnlyFile& file, const Ends& ends, int64_t size) {
  if (StartsWithInstallShieldStub(ends)) return false;
  if (ends.tailRead && std::memcmp(ends.tail, kEndSignature, 4) == 0) return true;
  return HasEndRecordWithComment(file, size);
}

ArchiveFormat FormatOf(const files::ReadOnlyFile& file, int64_t size) {
  const Ends ends = ReadEnds(file, size);
  if (StartsWith(ends, kSevenZipSignature)) return ArchiveFormat::SevenZip;
  if (StartsWith(ends, kRar4Signature) || StartsWith(ends, kRar5Signature)) return ArchiveFormat::Rar;
  if (HasPackageTrailer(ends, size)) return ArchiveFormat::Package;
  return IsZip(file, ends, size) ? ArchiveFormat::Zip : ArchiveFormat::None;
}

}  // namespace

ArchiveFormat DetectArchiveFormat(const std::string& path) {
  files::ReadOnlyFile file(path);
  const int64_t size = file.RegularFileSize();
  return size < 0 ? ArchiveFormat::None : FormatOf(file, size);
}

int ZipBuilder::IsZipSFX(const std::string& path) {
  files::ReadOnlyFile file(path);
  int64_t size = file.RegularFileSize();
  if (size < 0) {
    Message(kMsgInputFileMissing, "Input file does not exist");
    return -1;
  }
  return FormatOf(file, size) == ArchiveFormat::None ? 0 : 1;
}

}  // namespace zip
