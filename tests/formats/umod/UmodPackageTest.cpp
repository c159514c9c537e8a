// The installer package reader: the directory of a well-formed package, the
// bytes of its members, and refusal of every kind of damaged or crafted
// package before anything is allocated for or read from outside the file.
#include <gtest/gtest.h>

#include <functional>

#include "formats/umod/BitMirror.h"
#include "formats/umod/UmodPackage.h"
#include "support/TestEnv.h"
#include "support/UmodFixtures.h"

using umodfixture::MakeUmod;
using umodfixture::Member;
using umodfixture::PutLittleEndian32;
using umodfixture::Reseal;
using umodfixture::SmallPackageMembers;
using umodfixture::TrailerAt;

namespace {

// Collects every piece the callback is handed into one string, so a member streamed in several
// pieces compares as a whole. The callback returns true each time, and a failed extraction fails
// the calling test with the reader's error text.
std::string Extracted(const std::string& path, const umod::Entry& entry) {
  std::string out, error;
  EXPECT_TRUE(umod::ExtractMember(
      path, entry,
      [&](const char* data, size_t size) {
        out.append(data, size);
        return true;
      },
      error))
      << error;
  return out;
}

}  // namespace

TEST(UmodPackage, ChecksumMatchesTheKnownVectors) {
  // "123456789" is the customary check input for a CRC, and 0xFC891918 is its value in the form
  // the bitwise lambda below computes.
  EXPECT_EQ(umod::Crc32("123456789", 9), 0xFC891918u);
  // Empty input gives zero because the register starts at 0xFFFFFFFF and is inverted at the end,
  // and ~0xFFFFFFFF is 0.
  EXPECT_EQ(umod::Crc32("", 0), 0u);
  // Chained in pieces gives the one-pass result.
  EXPECT_EQ(umod::Crc32("6789", 4, umod::Crc32("12345", 5)), 0xFC891918u);

  // Eight bytes at a time agree with the definition, bit by bit, whatever
  // the length, the alignment and the place where a chain is cut.
  auto bitwise = [](const std::string& bytes) {
    // The reference form presets the register to all ones and XORs each byte into its top eight
    // bits. It shifts the bits out most significant first against the generator 0x04C11DB7 and
    // inverts the result, with no bit reflection on input or output.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
      crc ^= uint32_t{b} << 24;
      for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return ~crc;
  };
  std::string data;
  for (int i = 0; i < 100; ++i) data.push_back(static_cast<char>((i * 97 + 13) ^ (i >> 2)));
  // Starting offsets 0 to 7 put the piece at each alignment. Lengths rising by 7 reach every
  // remainder modulo 8; for example, start 3 with length 14 covers data[3..16].
  for (size_t start = 0; start < 8; ++start) {
    for (size_t length = 0; start + length <= data.size(); length += 7) {
      const std::string piece = data.substr(start, length);
      const uint32_t expected = bitwise(piece);
      EXPECT_EQ(umod::Crc32(piece.data(), piece.size()), expected) << start << " " << length;
      // The chain is cut a third of the way in. For length 14 the first call sums 4 bytes and the
      // second carries on over the other 10 from that result.
      const size_t cut = length / 3;
      EXPECT_EQ(umod::Crc32(piece.data() + cut, length - cut, umod::Crc32(piece.data(), cut)), expected);
    }
  }
  // Long enough to cross the pieces the sum works in, cut at odd places.
  std::string large;
  for (int i = 0; i < 70000; ++i) large.push_back(static_cast<char>((i * 131 + 7) ^ (i >> 5)));
  const uint32_t expected = bitwise(large);
  EXPECT_EQ(umod::Crc32(large.data(), large.size()), expected);
  // Cuts of 16383 and 16384 fall on either side of a 16 KiB boundary. A cut of 1 leaves almost
  // everything to the second call, and 40001 lands at an odd offset.
  for (size_t cut : {size_t{1}, size_t{16383}, size_t{16384}, size_t{40001}})
    EXPECT_EQ(umod::Crc32(large.data() + cut, large.size() - cut, umod::Crc32(large.data(), cut)), expected) << cut;
}

// Every way of mirroring that this processor can run gives each byte's bits
// reversed, at every length and tail (the wide ways finish with narrower ones).
TEST(UmodPackage, EveryBitMirrorReversesEachByte) {
  std::string input;
  // A thousand bytes from a mixing formula, so the input holds many different byte values.
  for (int i = 0; i < 1000; ++i) input.push_back(static_cast<char>(i * 37 + (i >> 3)));
  std::string expected;
  for (unsigned char b : input) {
    // The reference reversal moves bit k to bit 7 − k; for example, 0x01 becomes 0x80 and 0x0B
    // becomes 0xD0.
    unsigned char r = 0;
    for (int k = 0; k < 8; ++k)
      if (b & (1u << k)) r = static_cast<unsigned char>(r | (0x80u >> k));
    expected.push_back(static_cast<char>(r));
  }
  for (const umod::mirror::Way& way : umod::mirror::Ways()) {
    // Ways the processor cannot run are skipped rather than called.
    if (!way.available) continue;
    // Lengths sit just below, on and just above multiples of 8, 16, 32 and 64, plus zero and the
    // full thousand, so both whole steps and every leftover count are exercised.
    for (size_t length : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 999, 1000}) {
      std::string out(length, '\0');
      way.mirror(reinterpret_cast<const unsigned char*>(input.data()), reinterpret_cast<unsigned char*>(out.data()),
                 length);
      EXPECT_EQ(out, expected.substr(0, length)) << way.name << " " << length;
    }
  }
}

TEST(UmodPackage, SmallPackageIsByteExactAndReadsBack) {
  std::string bytes = MakeUmod(SmallPackageMembers());
  // The package has a fixed size, so any change in how the builder lays it out shows here first.
  // Its last 20 bytes are the trailer.
  ASSERT_EQ(bytes.size(), 195u);
  // The trailer must come out byte for byte as written, which pins its fields and its checksum
  // together.
  EXPECT_EQ(bytes.substr(TrailerAt(bytes)), std::string("\xA3\xC5\xE3\x9F\x6F\x00\x00\x00\xC3\x00\x00\x00"
                                                        "\x01\x00\x00\x00\x86\x37\x64\xEE",
                                                        20));
  TempDir dir;
  WriteFile(dir / "Test.umod", bytes);
  umod::Package package;
  std::string error;
  ASSERT_TRUE(umod::ReadFile(dir / "Test.umod", package, error)) << error;
  ASSERT_EQ(package.entries.size(), 2u);
  EXPECT_EQ(package.entries[0].name, "System\\Manifest.ini");
  EXPECT_TRUE(package.entries[0].IsManifest());
  EXPECT_EQ(package.entries[0].flags, 3u);
  EXPECT_EQ(package.entries[1].name, "Maps\\DM-Test.unr");
  // BareName keeps only what follows the last backslash.
  EXPECT_EQ(package.entries[1].BareName(), "DM-Test.unr");
  EXPECT_FALSE(package.entries[1].IsManifest());
  // The map's data is the four bytes TEST.
  EXPECT_EQ(Extracted(dir / "Test.umod", package.entries[1]), "TEST");
  EXPECT_TRUE(umod::VerifyChecksum(dir / "Test.umod", package, error)) << error;
  EXPECT_TRUE(umod::HasPackageSignature(dir / "Test.umod"));
}

TEST(UmodPackage, ManyMembersAndLongCountsRead) {
  // 300 members need a two-byte compact index for the count; a member larger
  // than the streaming piece comes out whole.
  std::vector<Member> members;
  // Each of the 300 small members holds one byte, and a count of 300 no longer fits in a one-byte
  // compact index.
  for (int i = 0; i < 300; ++i) members.push_back({"Textures\\T" + std::to_string(i) + ".utx", "x", 0});
  // 3 << 20 is 3,145,728 bytes of 'm'.
  members.push_back({"Music\\Big.umx", std::string(3 << 20, 'm'), 0});
  std::string bytes = MakeUmod(members);
  TempDir dir;
  WriteFile(dir / "Many.ut2mod", bytes);
  umod::Package package;
  std::string error;
  ASSERT_TRUE(umod::ReadFile(dir / "Many.ut2mod", package, error)) << error;
  ASSERT_EQ(package.entries.size(), 301u);
  EXPECT_EQ(package.entries[299].name, "Textures\\T299.utx");
  EXPECT_EQ(Extracted(dir / "Many.ut2mod", package.entries[300]), members[300].data);
}

TEST(UmodPackage, HundredThousandMembersAreListed) {
  std::vector<Member> members;
  // Every member has empty data, so only the directory grows, and parsing from memory leaves the
  // file system out.
  for (int i = 0; i < 100000; ++i) members.push_back({"Sounds\\S" + std::to_string(i) + ".uax", "", 0});
  umod::Package package;
  std::string error;
  ASSERT_TRUE(umod::ParseBytes(MakeUmod(members), package, error)) << error;
  EXPECT_EQ(package.entries.size(), 100000u);
}

TEST(UmodPackage, DamagedChecksumIsReported) {
  std::string bytes = MakeUmod(SmallPackageMembers());
  bytes[108] ^= 1;  // a byte of the map
  TempDir dir;
  WriteFile(dir / "Bad.umod", bytes);
  umod::Package package;
  std::string error;
  // Parsing reads only the directory and trailer, so the changed map byte goes unnoticed until the
  // whole-file checksum is run.
  ASSERT_TRUE(umod::ReadFile(dir / "Bad.umod", package, error)) << error;
  EXPECT_FALSE(umod::VerifyChecksum(dir / "Bad.umod", package, error));
  EXPECT_NE(error.find("checksum"), std::string::npos);
}

// Each case edits the small package (offsets: members 0..110, directory
// 111..174, trailer 175..194) and expects a refusal naming the fault.
TEST(UmodPackage, DamagedOrCraftedPackagesAreRefused) {
  // `what` labels a failing case, `make` builds its bytes, and `errorPart` must appear somewhere
  // in the refusal message.
  struct Case {
    const char* what;
    std::function<std::string()> make;
    const char* errorPart;
  };
  // Builds the small package fresh on every call and applies the edit. Unless reseal is false, it
  // then passes the result through Reseal before it is parsed.
  auto edited = [](std::function<void(std::string&)> edit, bool reseal = true) {
    return [edit, reseal] {
      std::string bytes = MakeUmod(SmallPackageMembers());
      edit(bytes);
      if (reseal) Reseal(bytes);
      return bytes;
    };
  };
  // A one-member package whose single name is the hostile path under test.
  auto named = [](const std::string& name) { return [name] { return MakeUmod({{name, "x", 0}}); }; };
  // The offsets fit this directory layout. The count sits at 111, then each member has a length
  // byte, its name with a NUL, and 4-byte offset, size and flags. The first entry spans 112..144,
  // and the second member's offset and size sit at 163 and 167. The trailer holds the directory
  // offset at +4, the total size at +8 and the version at +12.
  const Case cases[] = {
      {"empty file", [] { return std::string(); }, "truncated"},
      {"cut short", edited([](std::string& b) { b.resize(150); }, false), "signature"},
      {"cut inside trailer", edited([](std::string& b) { b.erase(0, 180); }, false), "truncated"},
      {"wrong size in trailer", edited([](std::string& b) { PutLittleEndian32(b, TrailerAt(b) + 8, 999); }, false),
       "its trailer says 999"},
      {"wrong version", edited([](std::string& b) { PutLittleEndian32(b, TrailerAt(b) + 12, 2); }), "version"},
      {"directory past the end", edited([](std::string& b) { PutLittleEndian32(b, TrailerAt(b) + 4, 100000); }),
       "directory offset"},
      {"directory at the trailer",
       edited([](std::string& b) { PutLittleEndian32(b, TrailerAt(b) + 4, static_cast<uint32_t>(TrailerAt(b))); }),
       "directory offset"},
      {"negative directory offset", edited([](std::string& b) { PutLittleEndian32(b, TrailerAt(b) + 4, 0xFFFFFFF0u); }),
       "directory offset"},
      {"huge count", edited([](std::string& b) { b.replace(111, 1, "\x7F\xFF\xFF\xFF\x0F", 5); }), "more files"},
      {"negative count", edited([](std::string& b) { b[111] = '\x82'; }), "more files"},
      {"compact index never ends",
       edited([](std::string& b) { b.replace(111, b.size() - 20 - 111, std::string(64, '\xFF')); }), "more files"},
      {"name without NUL", edited([](std::string& b) { b[112 + 20] = 'x'; }), "damaged"},
      {"name length past the directory", edited([](std::string& b) { b[112] = 0x3F; }), "damaged"},
      {"member past its data", edited([](std::string& b) { PutLittleEndian32(b, 163, 108); }),
       "outside the package's data"},
      {"member offset wraps", edited([](std::string& b) {
         // Offset and size are both 0xFFFFFFFF, whose 32-bit sum wraps to 0xFFFFFFFE, and the
         // member must still be refused.
         PutLittleEndian32(b, 163, 0xFFFFFFFFu);
         PutLittleEndian32(b, 167, 0xFFFFFFFFu);
       }),
       "outside the package's data"},
      {"bytes between directory and trailer", edited([](std::string& b) { b.insert(TrailerAt(b), "junk"); }),
       "does not end"},
      {"parent folder", named("..\\..\\evil.u"), "outside the game folder"},
      {"parent folder inside", named("Maps\\..\\..\\evil.unr"), "outside the game folder"},
      {"absolute backslash", named("\\etc\\passwd"), "outside the game folder"},
      {"absolute slash", named("/etc/passwd"), "outside the game folder"},
      {"drive letter", named("C:\\x.u"), "outside the game folder"},
      {"empty component", named("Maps\\\\x.unr"), "outside the game folder"},
      {"trailing separator", named("Maps\\"), "outside the game folder"},
      {"control character", named("Maps\\a\nb.unr"), "outside the game folder"},
      {"NUL inside name", named(std::string("Maps\\a\0b.unr", 13)), "outside the game folder"},
      {"duplicate ignoring case and separator",
       [] {
         // The second name differs only in letter case and slash direction, yet counts as the same
         // path.
         return MakeUmod({{"Maps\\DM-A.unr", "1", 0}, {"maps/dm-a.UNR", "2", 0}});
       },
       "twice"},
  };
  for (const Case& c : cases) {
    umod::Package package;
    std::string error;
    // Every case parses from memory, so no file on disk plays a part in the refusal.
    EXPECT_FALSE(umod::ParseBytes(c.make(), package, error)) << c.what;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
    // A refused package must leave no entries behind, not even ones read before the fault.
    EXPECT_TRUE(package.entries.empty()) << c.what;
  }
}

TEST(UmodPackage, SignatureCheckRefusesOtherFiles) {
  TempDir dir;
  WriteFile(dir / "text.umod", "just some text, long enough to hold a trailer");
  // One extra byte after a real package must be enough to fail the signature check.
  std::string wrongSize = MakeUmod(SmallPackageMembers());
  wrongSize += "x";
  WriteFile(dir / "grown.umod", wrongSize);
  EXPECT_FALSE(umod::HasPackageSignature(dir / "text.umod"));
  EXPECT_FALSE(umod::HasPackageSignature(dir / "grown.umod"));
  EXPECT_FALSE(umod::HasPackageSignature(dir / "missing.umod"));
  // A directory path is refused as well as a missing file.
  EXPECT_FALSE(umod::HasPackageSignature(dir.Path()));
}
