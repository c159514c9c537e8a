#pragma once
// Archives of the formats besides ZIP, made by the tests: installer
// packages with the byte-exact package writer, 7-Zip archives with
// libarchive's writer, and small stored RAR archives built byte by byte.
#include <cstdint>
#include <string>
#include <vector>

namespace formatfixture {

enum class Kind { Package, SevenZip, Rar4, Rar5 };

struct Member {
  std::string name;  // backslashes as stored in packages; slashes elsewhere
  std::string data;
  bool link = false;       // a symbolic link to the data (7-Zip, RAR)
  bool encrypted = false;  // marked encrypted, data left as is (RAR)
  bool wrongCrc = false;   // a stored checksum that does not match (RAR)
  // Non-zero: the member is marked packed (RAR), `data` standing for its
  // packed bytes and this for its size unpacked. Good for listing only.
  uint64_t unpackedSize = 0;
};

// Every kind the writers make.
std::vector<Kind> AllKinds();
// ".umod", ".7z" or ".rar".
std::string ExtensionOf(Kind kind);
// A name for a test: "Package", "SevenZip", "Rar4", "Rar5".
std::string KindName(Kind kind);

// The bytes of an archive of the kind holding the members, each dated
// `mtime` (a package has no dates).
std::string ArchiveBytes(Kind kind, const std::vector<Member>& members, int64_t mtime);
// Writes an archive of the kind holding the members, each dated `mtime`
// (seconds since the epoch). A package stores no dates: its file is given
// that last-write time instead.
void WriteArchive(Kind kind, const std::string& path, const std::vector<Member>& members, int64_t mtime);

}  // namespace formatfixture
