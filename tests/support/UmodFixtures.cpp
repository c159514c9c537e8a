#include "support/UmodFixtures.h"

#include "umod/UmodPackage.h"

namespace umodfixture {
namespace {

void AppendCompactIndex(std::string& out, int64_t value) {
  uint64_t v = static_cast<uint64_t>(value < 0 ? -value : value);
  unsigned char first = static_cast<unsigned char>((value < 0 ? 0x80 : 0) | (v & 0x3F));
  v >>= 6;
  if (v != 0) first |= 0x40;
  out.push_back(static_cast<char>(first));
  for (int i = 1; v != 0 && i < 5; ++i) {
    if (i < 4) {
      unsigned char b = static_cast<unsigned char>(v & 0x7F);
      v >>= 7;
      if (v != 0) b |= 0x80;
      out.push_back(static_cast<char>(b));
    } else {
      out.push_back(static_cast<char>(v & 0xFF));
      v = 0;
    }
  }
}

void AppendLittleEndian32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void PutLittleEndian32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

size_t TrailerAt(const std::string& package) { return package.size() - umod::kTrailerSize; }

void Reseal(std::string& package) {
  size_t at = TrailerAt(package);
  PutLittleEndian32(package, at + 8, static_cast<uint32_t>(package.size()));
  PutLittleEndian32(package, at + 16, umod::Crc32(package.data(), at));
}

std::string MakeUmod(const std::vector<Member>& members) {
  std::string out;
  std::string table;
  AppendCompactIndex(table, static_cast<int64_t>(members.size()));
  for (const Member& m : members) {
    AppendCompactIndex(table, static_cast<int64_t>(m.name.size() + 1));
    table += m.name;
    table.push_back('\0');
    AppendLittleEndian32(table, static_cast<uint32_t>(out.size()));
    AppendLittleEndian32(table, static_cast<uint32_t>(m.data.size()));
    AppendLittleEndian32(table, m.flags);
    out += m.data;
  }
  uint32_t tableOffset = static_cast<uint32_t>(out.size());
  out += table;
  AppendLittleEndian32(out, umod::kTrailerMagic);
  AppendLittleEndian32(out, tableOffset);
  AppendLittleEndian32(out, 0);
  AppendLittleEndian32(out, 1);
  AppendLittleEndian32(out, 0);
  Reseal(out);
  return out;
}

std::vector<Member> SmallPackageMembers() {
  return {{"System\\Manifest.ini",
           "[Setup]\r\nProduct=TestMod\r\nVersion=100\r\nGroup=TestGroup\r\n\r\n[TestGroup]\r\n"
           "File=(Src=Maps\\DM-Test.unr,Size=4)\r\n",
           3},
          {"Maps\\DM-Test.unr", "TEST", 0}};
}

}  // namespace umodfixture
