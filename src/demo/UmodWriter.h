#pragma once
// A writer of the games' installer packages, for the demo game and the
// tests: the members back to back from offset 0, the directory, then the
// trailer with the file's size and checksum.
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct UmodMember {
  std::string name;  // stored as given, backslashes and all
  std::string data;
  uint32_t flags = 0;  // 3 for the package's own System\Manifest.* files
};

std::string BuildUmod(const std::vector<UmodMember>& members);

}  // namespace demo
