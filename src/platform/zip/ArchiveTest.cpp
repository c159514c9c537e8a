// The archive test: is this file an archive the component reads? A ZIP
// archive, plain or behind a program stub, an installer package, a 7-Zip or
// a RAR archive, each told by its signature. It looks only at the file's
// first 2,048 bytes and at its end, where the end-of-central-directory
// record and the package trailer live, so it stays cheap enough to run over
// a whole folder at every refresh.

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

bool StartsWithInstallShieldStub(const files::ReadOnlyFile& file, int64_t size) {
  std::string head(static_cast<size_t>(std::min<int64_t>(size, kStubScanBytes)), '\0');
  if (!file.ReadAt(0, head.size(), head.data())) return false;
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

bool StartsWith(const files::ReadOnlyFile& file, int64_t size, std::string_view signature) {
  char head[8];
  if (size < static_cast<int64_t>(signature.size()) || !file.ReadAt(0, signature.size(), head)) return false;
  return std::string_view(head, signature.size()) == signature;
}

bool IsZip(const files::ReadOnlyFile& file, int64_t size) {
  if (StartsWithInstallShieldStub(file, size)) return false;
  if (size >= static_cast<int64_t>(kEndRecordSize)) {
    char record[4];
    if (file.ReadAt(size - static_cast<int64_t>(kEndRecordSize), 4, record) &&
        std::memcmp(record, kEndSignature, 4) == 0)
      return true;
  }
  return HasEndRecordWithComment(file, size);
}

ArchiveFormat FormatOf(const files::ReadOnlyFile& file, int64_t size, const std::string& path) {
  if (StartsWith(file, size, kSevenZipSignature)) return ArchiveFormat::SevenZip;
  if (StartsWith(file, size, kRar4Signature) || StartsWith(file, size, kRar5Signature)) return ArchiveFormat::Rar;
  if (umod::HasPackageSignature(path)) return ArchiveFormat::Package;
  return IsZip(file, size) ? ArchiveFormat::Zip : ArchiveFormat::None;
}

}  // namespace

ArchiveFormat DetectArchiveFormat(const std::string& path) {
  files::ReadOnlyFile file(path);
  const int64_t size = file.RegularFileSize();
  return size < 0 ? ArchiveFormat::None : FormatOf(file, size, path);
}

int ZipBuilder::IsZipSFX(const std::string& path) {
  files::ReadOnlyFile file(path);
  int64_t size = file.RegularFileSize();
  if (size < 0) {
    Message(kMsgInputFileMissing, "Input file does not exist");
    return -1;
  }
  return FormatOf(file, size, path) == ArchiveFormat::None ? 0 : 1;
}

}  // namespace zip
