/*
 * Builds .umod packages through the demo writer and patches their trailers after a test edits the
 * bytes. A package ends in a trailer of umod::kTrailerSize bytes whose fields at offsets 8 and 16
 * hold the package's total size and a CRC-32 of every byte before the trailer.
 */
#include "support/UmodFixtures.h"

#include "demo/UmodWriter.h"
#include "formats/umod/UmodPackage.h"

namespace umodfixture {
void PutLittleEndian32(std::string& bytes, size_t at, uint32_t value) {
  // Writes low byte first over four existing bytes, so at + 4 must not pass the end of the string.
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

size_t TrailerAt(const std::string& package) { return package.size() - umod::kTrailerSize; }

void Reseal(std::string& package) {
  size_t at = TrailerAt(package);
  PutLittleEndian32(package, at + 8, static_cast<uint32_t>(package.size()));
  PutLittleEndian32(package, at + 16, umod::Crc32(package.data(), at));
}

std::string MakeUmod(const std::vector<Member>& members) {
  std::vector<demo::UmodMember> packed;
  for (const Member& m : members) packed.push_back({m.name, m.data, m.flags});
  return demo::BuildUmod(packed);
}

std::vector<Member> SmallPackageMembers() {
  return {{"System\\Manifest.ini",
           "[Setup]\r\nProduct=TestMod\r\nVersion=100\r\nGroup=TestGroup\r\n\r\n[TestGroup]\r\n"
           "File=(Src=Maps\\DM-Test.unr,Size=4)\r\n",
           3},
          {"Maps\\DM-Test.unr", "TEST", 0}};
}

}  // namespace umodfixture
