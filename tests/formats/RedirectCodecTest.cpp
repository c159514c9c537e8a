// The redirect-file codecs stage by stage, against the worked examples the
// games' files are known by, hand-made damage, and a plain reference sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "formats/redirect/BlockSort.h"
#include "formats/redirect/ChunkedZlib.h"
#include "formats/redirect/Huffman.h"
#include "formats/redirect/MoveToFront.h"
#include "formats/redirect/Rle.h"
#include "formats/redirect/UzFile.h"

using namespace redirect;

namespace {

// Turns pairs of hex digits into bytes and skips spaces, so "41 42" gives "AB"; each pair is read
// by stoi in base 16, so the digits must come in pairs.
std::string Hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// Little-endian 32-bit word, the layout the chunk and block headers use: 13 becomes 0D 00 00 00.
std::string U32(uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// Deterministic for a given seed; alphabet keeps every byte below its value, so an alphabet of 2
// gives only bytes 0 and 1 with long repeats.
std::string Random(size_t size, unsigned alphabet, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng() % alphabet);
  return s;
}

// Something shaped like a game package: a header, name tables of short
// words, runs of zeros, repeated records and noisy pixel rows.
std::string PackageLike(size_t size, unsigned seed) {
  // A fixed seed makes each call with the same arguments return the same bytes, so failures can be
  // reproduced.
  std::mt19937 rng(seed);
  std::string s = Hex("C1 83 2A 9E 45 00 00 00");
  const char* words[] = {"Engine", "Core", "LevelInfo", "Brush", "Light", "PlayerStart", "Texture", "Sound", "None"};
  while (s.size() < size) {
    switch (rng() % 4) {
      case 0:
        for (int i = 0; i < 20; ++i) s += std::string(words[rng() % 9]) + '\0';
        break;
      // Zero runs of up to 599 bytes, long enough to split the RLE count at 255.
      case 1: s.append(rng() % 600, '\0'); break;
      case 2:
        // Eight-byte records: a rising index followed by a small value.
        for (int i = 0; i < 30; ++i) s += U32(0x100 + i) + U32(rng() % 8);
        break;
      default:
        // A random walk that moves each byte by between -3 and +3, giving smooth rows.
        for (int i = 0, v = 128; i < 400; ++i) s.push_back(static_cast<char>(v += static_cast<int>(rng() % 7) - 3));
    }
  }
  // The last piece can overshoot, so the result is cut to exactly size.
  s.resize(size);
  return s;
}

// The row order by its definition: compare suffixes bytewise, a suffix
// after every longer suffix it begins.
std::string ReferenceBlockSort(const std::string& block) {
  const auto n = static_cast<uint32_t>(block.size());
  // n + 1 rows: one for each suffix, the empty suffix at n included.
  std::vector<uint32_t> rows(n + 1);
  std::iota(rows.begin(), rows.end(), 0);
  std::sort(rows.begin(), rows.end(), [&](uint32_t a, uint32_t b) {
    const std::string_view x = std::string_view(block).substr(a), y = std::string_view(block).substr(b);
    const size_t common = std::min(x.size(), y.size());
    for (size_t i = 0; i < common; ++i)
      if (x[i] != y[i]) return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]);
    // When one suffix begins the other, the longer one sorts first, so the empty suffix always
    // ends up in the last row. For "banana" the order is anana, ana, a, banana, nana, na, then the
    // empty suffix.
    return x.size() > y.size();
  });
  // Header: the block length, then the row of suffix 1, then the row of suffix 0, followed by one
  // byte per row, so a block grows by 13 bytes. For "banana" suffix 1 is in row 0 and suffix 0 in
  // row 3.
  std::string out = U32(n) + U32(0) + U32(0);
  for (uint32_t r = 0; r <= n; ++r) {
    if (rows[r] == 1) out.replace(4, 4, U32(r));
    if (rows[r] == 0) out.replace(8, 4, U32(r));
    // Each row emits the byte just before its suffix; the row of the whole block emits block[0].
    // For "banana" this gives b n n b a a a.
    out.push_back(rows[r] == 0 ? block[0] : block[rows[r] - 1]);
  }
  return out;
}

// Each chunk of a .uz2 inflated by zlib's uncompress(), which also checks
// that the stated size is the inflated size.
std::vector<std::string> ZlibChunks(const std::string& file) {
  // Each chunk is the compressed size and the inflated size as little-endian words, followed by a
  // zlib stream. The loop stops when fewer than 8 bytes remain, so a short tail is ignored here.
  std::vector<std::string> chunks;
  for (size_t pos = 0; pos + 8 <= file.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + pos;
    // The top byte is widened to uLong before the shift by 24, so a high bit cannot overflow int.
    const uLong comp = p[0] | p[1] << 8 | p[2] << 16 | uLong{p[3]} << 24;
    uLongf size = p[4] | p[5] << 8 | p[6] << 16 | uLong{p[7]} << 24;
    const uLongf stated = size;
    std::string chunk(size, '\0');
    // uncompress writes the inflated length back into size, which is then compared with the length
    // the header states.
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(&chunk[0]), &size, p + 8, comp), Z_OK) << "chunk at " << pos;
    EXPECT_EQ(size, stated);
    chunks.push_back(chunk);
    pos += 8 + comp;
  }
  return chunks;
}

}  // namespace

// Four equal bytes pass as they are. From the fifth on, five copies are written and then a count
// of the whole run: 5 A's give five A's and 05, 7 A's give five A's and 07.
TEST(RedirectRle, WorkedExamplesBothWays) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"41 41 41 41 42", "41 41 41 41 42"},
      {"41 41 41 41 41 42", "41 41 41 41 41 05 42"},
      {"41 41 41 41 41 41 41 42", "41 41 41 41 41 07 42"},
      {"00 00 00 00 00", "00 00 00 00 00 05"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RleEncode(Hex(c.in)), Hex(c.out)) << c.in;
    std::string back, error;
    // The last argument caps the decoded size, here at 1 MiB.
    ASSERT_TRUE(RleDecode(Hex(c.out), back, error, 1 << 20)) << error;
    EXPECT_EQ(back, Hex(c.in));
  }
  // Runs past 255 split, and the count byte counts the whole run.
  EXPECT_EQ(RleEncode(std::string(300, 'A')), Hex("41 41 41 41 41 FF 41 41 41 41 41 2D"));
  EXPECT_EQ(RleEncode(std::string(258, '\x07')), Hex("07 07 07 07 07 FF 07 07 07"));
  for (const std::string& in : {std::string(300, 'A'), std::string(258, '\x07'), std::string(1000, '\0'),
                                PackageLike(50000, 1), Random(5000, 2, 2)}) {
    std::string back, error;
    ASSERT_TRUE(RleDecode(RleEncode(in), back, error, 1 << 20)) << error;
    EXPECT_EQ(back, in);
  }
}

// Five equal bytes at the end with no count are refused; a count of 2 is below the five copies
// already written; a count of 255 would pass the cap of 100.
TEST(RedirectRle, RefusesMissingOrShortCountsAndOutputPastTheCap) {
  std::string out, error;
  EXPECT_FALSE(RleDecode(Hex("41 41 41 41 41"), out, error, 1 << 20));
  EXPECT_NE(error.find("length is due"), std::string::npos);
  EXPECT_FALSE(RleDecode(Hex("41 41 41 41 41 02"), out, error, 1 << 20));
  EXPECT_NE(error.find("below 5"), std::string::npos);
  EXPECT_FALSE(RleDecode(Hex("41 41 41 41 41 FF"), out, error, 100));
  EXPECT_NE(error.find("past 100"), std::string::npos);
}

// For "aaaa" the longer suffixes sort first, so suffix 0 is in row 0 and suffix 1 in row 1. For
// "x" the empty suffix takes row 1, which is suffix 1's row.
TEST(RedirectBlockSort, WorkedExamplesBothWays) {
  const struct {
    std::string block, out;
  } cases[] = {
      {"banana", "06 00 00 00 00 00 00 00 03 00 00 00 62 6E 6E 62 61 61 61"},
      {"aaaa", "04 00 00 00 01 00 00 00 00 00 00 00 61 61 61 61 61"},
      {"x", "01 00 00 00 01 00 00 00 00 00 00 00 78 78"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlockSortEncode(c.block), Hex(c.out)) << c.block;
    std::string back, error;
    ASSERT_TRUE(BlockSortDecode(Hex(c.out), back, error, 1 << 20)) << error;
    EXPECT_EQ(back, c.block);
  }
}

TEST(RedirectBlockSort, MatchesTheReferenceOrderAndRoundTripsAcrossBlocks) {
  // Small alphabets make long shared prefixes, where the end-of-block rule
  // decides the order.
  for (unsigned seed = 0; seed < 30; ++seed) {
    // Lengths run 1, 8, 15, ... and alphabets cycle through 1 to 3 symbols.
    const std::string block = Random(1 + seed * 7, 1 + seed % 3, seed);
    EXPECT_EQ(BlockSortEncode(block), ReferenceBlockSort(block)) << "seed " << seed;
  }
  // A period of 5 gives suffixes with shared prefixes thousands of bytes long.
  const std::string periodic = [] {
    std::string s;
    while (s.size() < 3000) s += "abcab";
    return s;
  }();
  EXPECT_EQ(BlockSortEncode(periodic), ReferenceBlockSort(periodic));

  // Three blocks, the last one short; one worker and several give the same.
  const std::string big = PackageLike(2 * kBlockSortMaxBlock + 1000, 3) + std::string(5000, '\0');
  const std::string sorted = BlockSortEncode(big, 1);
  // The number of workers must not change a single output byte.
  EXPECT_EQ(sorted, BlockSortEncode(big, 4));
  EXPECT_EQ(sorted.size(), big.size() + 3 * 13);
  std::string back, error;
  ASSERT_TRUE(BlockSortDecode(sorted, back, error, 1 << 30)) << error;
  EXPECT_EQ(back, big);
}

TEST(RedirectBlockSort, RefusesHeadersOutsideTheBlock) {
  // The seven sorted bytes of "banana", with headers around them that are damaged one field at a
  // time.
  const std::string body = "bnnbaaa";
  const struct {
    std::string in, says;
  } cases[] = {
      {U32(0) + U32(0) + U32(1) + body, "length 0"},
      {U32(kBlockSortMaxBlock + 1) + U32(0) + U32(1) + body, "length 262145"},
      {U32(0xFFFFFFFF) + U32(0) + U32(1) + body, "length -1"},
      {U32(6) + U32(7) + U32(3) + body, "do not fit"},
      {U32(6) + U32(0) + U32(0xFFFFFFFF) + body, "do not fit"},
      {U32(6) + U32(3) + U32(3) + body, "do not fit"},
      {U32(6) + U32(0) + U32(3) + body.substr(0, 6), "past the end"},
      {U32(6) + U32(0), "cut short"},
  };
  for (const auto& c : cases) {
    std::string out, error;
    EXPECT_FALSE(BlockSortDecode(c.in, out, error, 1 << 20)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string out, error;
  // The header is valid but the six decoded bytes pass a cap of 5.
  EXPECT_FALSE(BlockSortDecode(U32(6) + U32(0) + U32(3) + body, out, error, 5));
}

// 62 is at index 62 and moves to the front, so the next 62 gives 00. 63 stays at 63, and 61 has
// been pushed back two places to 63.
TEST(RedirectMoveToFront, WorkedExampleAndRoundTrip) {
  std::string data = Hex("62 62 63 61");
  MoveToFrontEncode(data);
  EXPECT_EQ(data, Hex("62 00 63 63"));
  MoveToFrontDecode(data);
  EXPECT_EQ(data, Hex("62 62 63 61"));
  // All 256 byte values, so every list position is used.
  const std::string all = Random(10000, 256, 4);
  data = all;
  MoveToFrontEncode(data);
  MoveToFrontDecode(data);
  EXPECT_EQ(data, all);
}

// The output starts with the input length as a little-endian word, followed by the tree and the
// codes; empty input still takes six bytes.
TEST(RedirectHuffman, WorkedExamplesBothWays) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"00 00 01 02 00", "05 00 00 00 13 10 00 60 09"},
      {"00 00 00", "03 00 00 00 00 00"},
      {"", "00 00 00 00 00 00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HuffmanEncode(Hex(c.in)), Hex(c.out)) << c.in;
    std::string back, error;
    ASSERT_TRUE(HuffmanDecode(Hex(c.out), back, error, 1 << 20)) << error;
    EXPECT_EQ(back, Hex(c.in));
  }
  // One byte other than zero still makes a tree of every value below it;
  // skewed counts make codes longer than the decoder's table.
  std::string skewed;
  // Byte b repeats 2^(b/2) times for b from 0 to 39, so counts range from 1 to 524288 and the
  // rarest bytes get very long codes.
  for (int b = 0; b < 40; ++b) skewed.append(size_t{1} << (b / 2), static_cast<char>(b));
  for (const std::string& in : {std::string(7, 'A'), skewed, Random(100000, 256, 5), PackageLike(100000, 6)}) {
    std::string back, error;
    ASSERT_TRUE(HuffmanDecode(HuffmanEncode(in), back, error, 1 << 30)) << error;
    EXPECT_EQ(back, in);
  }
}

TEST(RedirectHuffman, ReadsCodesLongerThanAnyTable) {
  // A comb: node, leaf 00, node, leaf 01, ... 200 deep; the deepest leaf
  // FF has the code of 200 one bits.
  std::vector<bool> bits;
  // The tree is written in preorder, packed least significant bit first: 1 is a node, 0 is a leaf
  // followed by its eight symbol bits, lowest bit first.
  auto leaf = [&](unsigned symbol) {
    bits.push_back(false);
    for (int k = 0; k < 8; ++k) bits.push_back((symbol >> k) & 1);
  };
  // Each node's 0 side is a leaf (symbols 0 to 199) and its 1 side is the next node, so the final
  // leaf FF sits 200 levels deep.
  for (unsigned d = 0; d < 200; ++d) {
    bits.push_back(true);
    leaf(d % 200);
  }
  leaf(0xFF);
  for (int k = 0; k < 2; ++k) bits.insert(bits.end(), 200, true);
  bits.push_back(false);  // leaf 00
  // The decoded length of 3 comes first; then the tree and the codes are packed into bytes, a last
  // partial byte padded with zeros.
  std::string in = U32(3);
  for (size_t i = 0; i < bits.size(); i += 8) {
    unsigned byte = 0;
    for (size_t k = 0; k < 8 && i + k < bits.size(); ++k) byte |= bits[i + k] << k;
    in.push_back(static_cast<char>(byte));
  }
  std::string out, error;
  // A cap of 100 is enough for three bytes; the point is the 200-bit code.
  ASSERT_TRUE(HuffmanDecode(in, out, error, 100)) << error;
  EXPECT_EQ(out, Hex("FF FF 00"));
}

TEST(RedirectHuffman, RefusesDamagedStreams) {
  // 32 FF bytes are 256 one bits, so nodes keep nesting past depth 255.
  std::string deep = U32(1) + std::string(32, '\xFF') + std::string(40, '\0');
  std::string wide = U32(1);
  {
    // A full tree of 512 leaves: nine levels of nodes.
    std::vector<bool> bits;
    // Every leaf is a 0 and eight zero symbol bits; nine levels of nodes make 512 leaves, twice
    // the number of byte values.
    std::function<void(int)> tree = [&](int depth) {
      if (depth == 9) {
        bits.insert(bits.end(), 9, false);
        return;
      }
      bits.push_back(true);
      tree(depth + 1);
      tree(depth + 1);
    };
    tree(0);
    for (size_t i = 0; i < bits.size(); i += 8) {
      unsigned byte = 0;
      for (size_t k = 0; k < 8 && i + k < bits.size(); ++k) byte |= bits[i + k] << k;
      wide.push_back(static_cast<char>(byte));
    }
  }
  const struct {
    std::string in, says;
  } cases[] = {
      {Hex("05 00 00 00 13 10 00"), "cut short"},         // the tree ends early
      {Hex("05 00 00 00 13 10 00 60"), "fewer than"},     // too few bits for five codes
      {Hex("09 00 00 00 13 10 00 60 09"), "ends after"},  // the codes run out
      {Hex("FF FF FF FF 00 00"), "claims -1"},
      {Hex("00 00 00 40 00 00"), "claims 1073741824"},  // above the cap
      {deep, "deeper than 255"},
      {wide, "more than 256 leaves"},
      {Hex("05 00"), "too short"},
      {Hex("05 00 00 00 82 00"), "lone byte other than 0"},  // a lone 'A' of empty code
  };
  for (const auto& c : cases) {
    std::string out, error;
    EXPECT_FALSE(HuffmanDecode(c.in, out, error, 1 << 20)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(RedirectUz, TheSmallFileDecodesAndReencodesByteForByte) {
  const std::string file =
      Hex("D2 04 00 00 04 54 2E 75 00 14 00 00 00 9F 40 04 06 FE FF FF FF FF FF FF 03 F2 C3 47 0F 1E 3B 74 E4 C0 "
          "71 C3 46 0D 1A 33 64 C4 80 F1 C2 45 0B 16 2B 54 A4 40 71 C2 44 09 12 23 44 84 00 F1 C1 43 07 0E 1B 34 64 "
          "C0 70 C1 42 05 0A 13 24 44 80 F0 C0 41 03 06 0B 14 24 40 70 90 81 82 09 09 12 00 00 7B F6 E4 F5 43 02");
  // The fixed file is 103 bytes long: a signature of 1234 (D2 04 little-endian), the name T.u with
  // its length byte, then the coded data.
  ASSERT_EQ(file.size(), 103u);
  const std::string content = Hex("41 41 41 41 41 41 41 42");
  UzContents uz;
  std::string error;
  ASSERT_TRUE(DecodeUz(file, uz, error)) << error;
  EXPECT_EQ(uz.signature, 1234);
  EXPECT_EQ(uz.name, "T.u");
  EXPECT_EQ(uz.data, content);
  EXPECT_EQ(EncodeUz(content, "T.u"), file);

  // The stages in between, as the chain hands them on.
  const std::string rle = RleEncode(content);
  // Seven A's and a B: five A's, the count 07, then B.
  EXPECT_EQ(rle, Hex("41 41 41 41 41 07 42"));
  std::string sorted = BlockSortEncode(rle);
  // The seven RLE bytes sort as one block: a header for length 7 with rows 4 and 5, then seven row
  // bytes plus the end byte.
  EXPECT_EQ(sorted, Hex("07 00 00 00 04 00 00 00 05 00 00 00 41 41 41 41 41 41 07 42"));
  MoveToFrontEncode(sorted);
  // Move-to-front runs over the whole block-sort output, header included.
  EXPECT_EQ(sorted, Hex("07 01 00 00 05 01 00 00 06 01 00 00 41 00 00 00 00 00 04 42"));
}

TEST(RedirectUz, BothSignaturesRoundTripPackages) {
  for (const int32_t signature : {kUzSignature, kUzSignatureDisc}) {
    // 700000 bytes span three block-sort blocks, and 600000 zeros exercise long RLE runs before
    // the sort.
    for (const std::string& data : {std::string(), std::string(1, '\0'), PackageLike(700000, 7),
                                    std::string(600000, '\0'), Random(3000, 256, 8)}) {
      const std::string file = EncodeUz(data, "DM-Test.unr", signature);
      UzContents uz;
      std::string error;
      ASSERT_TRUE(DecodeUz(file, uz, error)) << error;
      EXPECT_EQ(uz.signature, signature);
      EXPECT_EQ(uz.name, "DM-Test.unr");
      EXPECT_EQ(uz.data, data);
    }
  }
}

TEST(RedirectUz, RefusesUnknownSignaturesAndUnsafeNames) {
  // Cuts the first nine bytes of a real file (the four-byte signature, the length byte and "A.u"
  // with its NUL) so that each case can prefix its own.
  const std::string body = EncodeUz("data", "A.u").substr(9);
  const std::string sig = U32(1234);
  const struct {
    std::string in, says;
  } cases[] = {
      {U32(4321) + Hex("04") + "A.u" + '\0' + body, "unknown signature 4321"},
      {U32(1), "unknown signature"},
      {"\xD2\x04", "too short"},
      {sig + Hex("06") + "a/b.u" + '\0' + body, "not a plain file name"},
      {sig + Hex("06") + "a\\b.u" + '\0' + body, "not a plain file name"},
      {sig + Hex("06") + "C:b.u" + '\0' + body, "not a plain file name"},
      {sig + Hex("03") + ".." + '\0' + body, "not a plain file name"},
      {sig + Hex("06") + "a" + '\0' + "b.u" + '\0' + body, "not a plain file name"},
      {sig + Hex("06") + "ab.u\n" + '\0' + body, "not a plain file name"},
      {sig + Hex("04") + "A.uX" + body, "no terminator"},
      {sig + Hex("00") + body, "out of range"},
      {sig + Hex("50 7F") + "A.u", "out of range"},
      {sig + Hex("3F") + "A.u", "past the end"},
      {sig + Hex("84") + std::string("A\0.\0u\0x\0", 8) + body, "no terminator"},
  };
  for (const auto& c : cases) {
    UzContents uz;
    std::string error;
    EXPECT_FALSE(DecodeUz(c.in, uz, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.says << ": " << error;
  }
  // A name in UTF-16 is read.
  UzContents uz;
  std::string error;
  // With the 84 length byte the name is read as two-byte units ending in a two-byte zero. The
  // similar case above, whose last unit is "x", fails with no terminator.
  const std::string wide = sig + Hex("84") + std::string("A\0.\0u\0\0\0", 8) + body;
  ASSERT_TRUE(DecodeUz(wide, uz, error)) << error;
  EXPECT_EQ(uz.name, "A.u");
  EXPECT_EQ(uz.data, "data");
}

TEST(RedirectUz2, WorkedExampleAndChunking) {
  // The example was made with zlib; ours may pick other deflate blocks, so
  // each chunk of ours is read back through zlib's own one-shot reader, the
  // one the games' readers use.
  const std::string hello = Hex("0D 00 00 00 05 00 00 00 78 9C CB 48 CD C9 C9 07 00 06 2C 02 15");
  std::string out, error;
  ASSERT_TRUE(DecompressChunked(hello, out, error)) << error;
  EXPECT_EQ(out, "hello");
  EXPECT_EQ(ZlibChunks(CompressChunked("hello")), std::vector<std::string>{"hello"});
  EXPECT_EQ(CompressChunked(""), "");
  ASSERT_TRUE(DecompressChunked("", out, error));
  EXPECT_EQ(out, "");

  // Full chunks then the rest; a whole number of chunks adds no empty one.
  for (const size_t size : {size_t{3 * 32768 + 24576}, size_t{4 * 32768}, size_t{1}}) {
    const std::string data = PackageLike(size, 9);
    const std::string file = CompressChunked(data, 1);
    // The second argument is a worker count, and it must not change the bytes.
    EXPECT_EQ(file, CompressChunked(data, 3));
    std::vector<size_t> sizes;
    for (const std::string& chunk : ZlibChunks(file)) sizes.push_back(chunk.size());
    std::vector<size_t> expected(size / 32768, 32768);
    if (size % 32768) expected.push_back(size % 32768);
    EXPECT_EQ(sizes, expected);
    for (const unsigned threads : {1u, 4u}) {
      ASSERT_TRUE(DecompressChunked(file, out, error, kDefaultOutputCap, threads)) << error;
      EXPECT_EQ(out, data);
    }
  }
  // Incompressible data may grow past 32768 within the limit.
  const std::string noise = Random(32768, 256, 10);
  ASSERT_TRUE(DecompressChunked(CompressChunked(noise), out, error)) << error;
  EXPECT_EQ(out, noise);
}

TEST(RedirectUz2, RefusesDamagedChunks) {
  const std::string stream = Hex("78 9C CB 48 CD C9 C9 07 00 06 2C 02 15");  // "hello"
  std::string badAdler = stream;
  badAdler.back() ^= 1;
  // A valid one-chunk file of "hello"; appending to it checks the damage of a second chunk.
  const std::string good = U32(13) + U32(5) + stream;
  const struct {
    std::string in, says;
  } cases[] = {
      {U32(0) + U32(5) + stream, "compressed size 0"},
      {U32(33097) + U32(5) + stream, "compressed size 33097"},
      {U32(13) + U32(0) + stream, "size 0 at"},
      {U32(13) + U32(32769) + stream, "size 32769"},
      {U32(14) + U32(5) + stream, "past the end"},
      {U32(0xFFFFFFFF) + U32(5) + stream, "compressed size 4294967295"},
      {good + U32(13), "cut short"},
      {U32(13) + U32(4) + stream, "more bytes than its stated 4"},
      {U32(13) + U32(6) + stream, "fewer bytes than its stated 6"},
      {U32(13) + U32(5) + badAdler, "not a valid zlib stream"},
      {good + U32(13) + U32(5) + Hex("78 00") + stream.substr(2), "chunk at byte 21 is not a valid zlib stream"},
  };
  for (const auto& c : cases) {
    std::string out, error;
    EXPECT_FALSE(DecompressChunked(c.in, out, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.says << ": " << error;
    // A failed decode leaves the output empty, never partly filled.
    EXPECT_TRUE(out.empty());
  }
  std::string out, error;
  // Two chunks inflate to 10 bytes, one past the cap of 9.
  EXPECT_FALSE(DecompressChunked(good + good, out, error, 9));
  EXPECT_NE(error.find("larger than 9"), std::string::npos) << error;
  // Any zlib header is read, not only the default level's.
  const std::string stored = Hex("78 01 01 05 00 FA FF") + "hello" + Hex("06 2C 02 15");
  ASSERT_TRUE(DecompressChunked(U32(16) + U32(5) + stored, out, error)) << error;
  EXPECT_EQ(out, "hello");
}
