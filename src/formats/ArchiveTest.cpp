// The archive test: is this file an archive the component reads? The
// extension names the format and the content must have that format's
// signature: a ZIP archive (".zip", ".exe"), plain or behind a program
// stub, by its end record; a 7-Zip (".7z") or RAR (".rar") archive by its
// first bytes; an installer package (".umod", ".ut2mod", ".ut4mod") by its
// trailer; a download redirect's ".uz" by its signature and ".uz2" (which
// has none) by the header of its first chunk. A
// file of one format named as another is refused, as the installer would
// read it by the wrong rules. It looks only at the file's first 2,048
// bytes and at its last 22 through one open of the file, so it stays cheap
// enough to run over a whole folder at every refresh.

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "formats/ArchiveBackend.h"
#include "formats/ZipBuilder.h"
#include "formats/redirect/ChunkedZlib.h"
#include "formats/redirect/RedirectFile.h"
#include "formats/redirect/UzFile.h"
#include "formats/umod/UmodPackage.h"
#include "platform/LittleEndian.h"
#include "platform/ReadOnlyFile.h"
#include "platform/Text.h"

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

// What the test reads of every file through its one open: the first bytes
// (the signatures and the stub) and the last ones (the end record and the
// package trailer). Only a ZIP archive with a comment needs more.
constexpr size_t kTailBytes = kEndRecordSize;
static_assert(kTailBytes >= umod::kTrailerSize, "the tail holds the package trailer");

struct Ends {
  // The first kStubScanBytes bytes, or the whole file; on the stack, as the
  // test runs for every file of a folder.
  char headBytes[kStubScanBytes];
  size_t headSize = 0;
  std::string_view head() const { return std::string_view(headBytes, headSize); }
  char tail[kTailBytes] = {};
  bool tailRead = false;
};

Ends ReadEnds(const files::ReadOnlyFile& file, int64_t size) {
  Ends ends;
  const size_t headSize = static_cast<size_t>(std::min<int64_t>(size, kStubScanBytes));
  if (headSize > 0 && file.ReadAt(0, headSize, ends.headBytes)) ends.headSize = headSize;
  if (size >= static_cast<int64_t>(kTailBytes))
    ends.tailRead = file.ReadAt(static_cast<uint64_t>(size) - kTailBytes, kTailBytes, ends.tail);
  return ends;
}

// The stub's text anywhere in the head, a NUL byte matching a blank.
bool StartsWithInstallShieldStub(const Ends& ends) {
  const std::string_view head = ends.head();
  const size_t n = kInstallShieldStub.size();
  for (size_t at = 0; at + n <= head.size(); ++at) {
    const void* first = std::memchr(head.data() + at, kInstallShieldStub[0], head.size() - n + 1 - at);
    if (!first) return false;
    at = static_cast<size_t>(static_cast<const char*>(first) - head.data());
    size_t i = 1;
    while (i < n && (head[at + i] == kInstallShieldStub[i] || (head[at + i] == '\0' && kInstallShieldStub[i] == ' ')))
      ++i;
    if (i == n) return true;
  }
  return false;
}

// Whether a stretch of the end block, read into `begin` from file offset
// `start`, holds an end record whose central directory offset points at a
// central file header. A candidate needs 18 bytes of the stretch after its
// signature.
bool FindEndRecordIn(const files::ReadOnlyFile& file, int64_t size, const char* begin, int64_t start, size_t length) {
  if (length < kEndRecordSize) return false;
  const char* end = begin + length;
  const char* last = end - kEndRecordSize;  // a candidate needs 18 bytes after its signature
  for (const char* p = begin; p <= last; ++p) {
    p = static_cast<const char*>(std::memchr(p, 'P', static_cast<size_t>(last - p) + 1));
    if (!p) break;
    if (std::memcmp(p, kEndSignature, 4) != 0) continue;
    int64_t directory = bytes::Le32(p + 16);
    if (directory + 4 > size) continue;
    char header[4];
    if (directory >= start && directory + 4 <= start + static_cast<int64_t>(length)) {
      std::memcpy(header, begin + (directory - start), 4);
    } else if (!file.ReadAt(static_cast<uint64_t>(directory), 4, header)) {
      continue;
    }
    if (std::memcmp(header, kCentralSignature, 4) == 0) return true;
  }
  return false;
}

// Searches the end block (the last 22 + 65,535 bytes) for an end record
// whose central directory offset points at a central file header. Only
// whether one exists matters, not which comes first, so the block's last
// kilobyte, where the record of an archive with a usual comment lies, is
// searched first and the rest of the block only when that finds none.
bool HasEndRecordWithComment(const files::ReadOnlyFile& file, int64_t size) {
  const int64_t blockSize = std::min<int64_t>(size, kEndRecordSize + kMaxCommentSize);
  if (blockSize < static_cast<int64_t>(kEndRecordSize)) return false;
  constexpr int64_t kFirstLook = 1024 + kEndRecordSize;
  std::vector<char> block(static_cast<size_t>(std::min(blockSize, kFirstLook)));
  int64_t start = size - static_cast<int64_t>(block.size());
  if (!file.ReadAt(static_cast<uint64_t>(start), block.size(), block.data())) return false;
  if (FindEndRecordIn(file, size, block.data(), start, block.size())) return true;
  if (blockSize <= kFirstLook) return false;
  // The rest of the block, with the last 21 bytes of it overlapping the
  // part already searched so that a record across the seam is seen.
  const int64_t restEnd = start + static_cast<int64_t>(kEndRecordSize) - 1;
  start = size - blockSize;
  block.resize(static_cast<size_t>(restEnd - start));
  if (!file.ReadAt(static_cast<uint64_t>(start), block.size(), block.data())) return false;
  return FindEndRecordIn(file, size, block.data(), start, block.size());
}

bool StartsWith(const Ends& ends, std::string_view signature) {
  return ends.head().substr(0, signature.size()) == signature;
}

bool HasPackageTrailer(const Ends& ends, int64_t size) {
  const int64_t trailerSize = static_cast<int64_t>(umod::kTrailerSize);
  if (size < trailerSize) return false;
  if (ends.tailRead) return umod::IsPackageTrailer(ends.tail + (kTailBytes - umod::kTrailerSize), size);
  // A file shorter than the tail is all in the head.
  if (size < static_cast<int64_t>(kTailBytes) && static_cast<int64_t>(ends.head().size()) == size)
    return umod::IsPackageTrailer(ends.head().data() + (size - trailerSize), size);
  return false;
}

// A .uz starts with one of its two signatures; a .uz2 with the sizes of a
// chunk the format allows, its data within the file and beginning with a
// zlib header (deflate, no preset dictionary). An empty .uz2, which holds
// an empty file, is nothing to install.
bool IsRedirectFile(const std::string& path, const Ends& ends, int64_t size) {
  const std::string_view head = ends.head();
  const auto kind = redirect::KindOfName(path);
  if (!kind || redirect::ContentName(text::ExtractFileName(path)).empty()) return false;
  if (*kind == redirect::Kind::Uz) {
    if (head.size() < 5) return false;
    const int64_t signature = bytes::Le32(head.data());
    return signature == redirect::kUzSignature || signature == redirect::kUzSignatureDisc;
  }
  if (head.size() < 10) return false;
  const int64_t packed = bytes::Le32(head.data());
  const int64_t unpacked = bytes::Le32(head.data() + 4);
  const auto cmf = static_cast<unsigned char>(head[8]), flg = static_cast<unsigned char>(head[9]);
  return packed >= 2 && packed <= redirect::kUz2MaxCompressedChunk && unpacked >= 1 &&
         unpacked <= redirect::kUz2ChunkSize && 8 + packed <= size && (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 &&
         (flg & 0x20) == 0 && ((cmf << 8) | flg) % 31 == 0;
}

bool IsZip(const files::ReadOnlyFile& file, const Ends& ends, int64_t size) {
  if (StartsWithInstallShieldStub(ends)) return false;
  if (ends.tailRead && std::memcmp(ends.tail, kEndSignature, 4) == 0) return true;
  return HasEndRecordWithComment(file, size);
}

}  // namespace

ArchiveFormat FormatNamedBy(const std::string& path) {
  const std::string ext = text::ExtractFileExt(path);
  auto is = [&](const char* e) { return text::SameText(ext, e); };
  if (is(".zip") || is(".exe")) return ArchiveFormat::Zip;
  if (is(".7z")) return ArchiveFormat::SevenZip;
  if (is(".rar")) return ArchiveFormat::Rar;
  if (is(".umod") || is(".ut2mod") || is(".ut4mod")) return ArchiveFormat::Package;
  if (is(".uz2") || is(".uz")) return ArchiveFormat::Redirect;
  return ArchiveFormat::None;
}

namespace {

bool HasSignatureOf(ArchiveFormat format, const std::string& path, const files::ReadOnlyFile& file, int64_t size) {
  if (format == ArchiveFormat::None) return false;
  const Ends ends = ReadEnds(file, size);
  switch (format) {
    case ArchiveFormat::Zip: return IsZip(file, ends, size);
    case ArchiveFormat::SevenZip: return StartsWith(ends, kSevenZipSignature);
    case ArchiveFormat::Rar: return StartsWith(ends, kRar4Signature) || StartsWith(ends, kRar5Signature);
    case ArchiveFormat::Package: return HasPackageTrailer(ends, size);
    case ArchiveFormat::Redirect: return IsRedirectFile(path, ends, size);
    default: return false;
  }
}

}  // namespace

ArchiveFormat DetectArchiveFormat(const std::string& path) {
  files::ReadOnlyFile file(path);
  const int64_t size = file.RegularFileSize();
  const ArchiveFormat format = FormatNamedBy(path);
  return size >= 0 && HasSignatureOf(format, path, file, size) ? format : ArchiveFormat::None;
}

ArchiveTestResult ZipBuilder::IsZipSFX(const std::string& path) {
  files::FileStat opened;
  return IsZipSFX(path, opened);
}

ArchiveTestResult ZipBuilder::IsZipSFX(const std::string& path, files::FileStat& opened) {
  files::ReadOnlyFile file(path);
  std::optional<files::FileStat> stat = file.RegularFileStat();
  if (!stat) {
    Message(kMsgInputFileMissing, "Input file does not exist");
    return ArchiveTestResult::CannotOpen;
  }
  opened = *stat;
  return HasSignatureOf(FormatNamedBy(path), path, file, stat->size) ? ArchiveTestResult::Accepted
                                                                     : ArchiveTestResult::Refused;
}

}  // namespace zip
