#pragma once
// A 7-Zip writer for the demo game and the tests, on libarchive's writer
// (LZMA-packed, one solid block).
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct SevenZipEntry {
  std::string name;   // "/" between folders
  std::string data;   // a link's target when `link`
  int64_t mtime = 0;  // seconds since the epoch
  bool link = false;
};

std::string BuildSevenZip(const std::vector<SevenZipEntry>& entries);

}  // namespace demo
