#pragma once
// Archives made by the tests themselves: well-formed ones through libzip,
// and byte-exact ones (stubs, odd flags, Zip64, broken data) by hand.
#include <cstdint>
#include <string>
#include <vector>

namespace zipfixture {

// One file or folder of an archive written through libzip.
struct Item {
  std::string name;  // a name ending in "/" adds a folder entry
  std::string data;
  int64_t mtime = 0;       // seconds since the epoch; 0 leaves libzip's default
  bool store = false;      // stored instead of deflated
  bool cp437Name = false;  // the name's bytes are CP437, without the UTF-8 flag
};
// The bytes of an archive holding the items, with an optional comment.
std::string MakeZip(const std::vector<Item>& items, const std::string& comment = "");

// One stored entry of a hand-built archive.
struct RawEntry {
  std::string name;
  std::string data;
  uint16_t method = 0;        // 0 stored; any other number is declared as is
  uint16_t flags = 0;         // general purpose bits (bit 0: encrypted)
  uint16_t dosDate = 0x2F44;  // 2003-10-04
  uint16_t dosTime = 0x6DB6;  // 13:45:44
  uint32_t externalAttributes = 0;
  uint16_t madeBy = 20;  // high byte 3 = Unix
  bool wrongCrc = false;
  int64_t declaredSize = -1;                 // uncompressed size to declare; -1: the data's
  std::string centralExtra = std::string();  // extra fields of the central header
  int sharesDataOf = -1;                     // the central header points at that entry's local header
};
struct RawOptions {
  std::string prefix;  // a program stub before the archive; offsets count from the file's start
  std::string comment;
  bool zip64 = false;                  // Zip64 sizes, offsets and end records
  bool offsetsLeaveOutPrefix = false;  // offsets count from the archive's start, the stub left out
};
std::string MakeRawZip(const std::vector<RawEntry>& entries, const RawOptions& options = {});

uint32_t Crc32(const std::string& data);
// A Unicode Path extra field (0x7075) naming `utf8Name` for the stored name.
std::string UnicodePathExtra(const std::string& storedName, const std::string& utf8Name);

}  // namespace zipfixture
