#pragma once
// Installer packages (.umod, .ut2mod) written by the tests byte by byte.
#include <cstdint>
#include <string>
#include <vector>

namespace umodfixture {

struct Member {
  std::string name;  // stored as given, backslashes and all
  std::string data;
  uint32_t flags = 0;
};

// A well-formed package: the members back to back from offset 0, the
// directory, then the trailer with the right size and checksum.
std::string MakeUmod(const std::vector<Member>& members);

// The smallest useful package: a manifest and one map holding "TEST".
std::vector<Member> SmallPackageMembers();

// The byte offset of the trailer's fields in a package's bytes.
size_t TrailerAt(const std::string& package);
void PutLittleEndian32(std::string& bytes, size_t at, uint32_t value);
// Recomputes the stored size and checksum after a test edited the bytes.
void Reseal(std::string& package);

}  // namespace umodfixture
