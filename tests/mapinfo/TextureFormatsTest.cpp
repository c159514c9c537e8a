#include <gtest/gtest.h>

#include "mapinfo/TextureFormats.h"

using namespace mapinfo;

namespace {

std::array<uint8_t, 4> At(const Image& image, int x, int y) {
  const uint8_t* p = image.Pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Two RGB565 colours (little-endian) and one index byte per row.
std::string ColourBlock(uint16_t c0, uint16_t c1, uint8_t rowIndexes) {
  std::string b = {static_cast<char>(c0 & 0xFF), static_cast<char>(c0 >> 8), static_cast<char>(c1 & 0xFF),
                   static_cast<char>(c1 >> 8)};
  return b + std::string(4, static_cast<char>(rowIndexes));
}

}  // namespace

TEST(TextureFormats, BlockSizesRoundUpToWholeBlocks) {
  EXPECT_EQ(MipBytes(3, 8, 8), 32u);
  EXPECT_EQ(MipBytes(3, 2, 1), 8u);
  EXPECT_EQ(MipBytes(8, 5, 4), 32u);
  EXPECT_EQ(MipBytes(5, 3, 3), 36u);
  EXPECT_FALSE(MipBytes(6, 4, 4));  // no reliable rule
}

TEST(TextureFormats, Dxt1FourColourAndTransparentModes) {
  // Indexes per row 0,1,2,3 from the left: 0b11100100.
  const uint16_t white = 0xFFFF, black = 0x0000;
  Image four = DecodeMip(3, 4, 4, ColourBlock(white, black, 0xE4), {});
  EXPECT_EQ(At(four, 0, 0), (std::array<uint8_t, 4>{255, 255, 255, 255}));
  EXPECT_EQ(At(four, 1, 2), (std::array<uint8_t, 4>{0, 0, 0, 255}));
  EXPECT_NEAR(At(four, 2, 0)[0], 170, 1);
  EXPECT_NEAR(At(four, 3, 3)[1], 85, 1);
  // colour0 not above colour1: a midpoint and transparent black.
  Image three = DecodeMip(3, 4, 4, ColourBlock(black, white, 0xE4), {});
  EXPECT_NEAR(At(three, 2, 1)[2], 127, 1);
  EXPECT_EQ(At(three, 3, 1), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(TextureFormats, Dxt3AndDxt5Alpha) {
  // DXT3: explicit nibbles, lowest nibble leftmost; colours always four-mode.
  std::string dxt3 = std::string("\x10\x32\x54\x76\x98\xBA\xDC\xFE", 8) + ColourBlock(0x0000, 0xFFFF, 0);
  Image a = DecodeMip(7, 4, 4, dxt3, {});
  EXPECT_EQ(At(a, 0, 0)[3], 0);
  EXPECT_EQ(At(a, 1, 0)[3], 17);
  EXPECT_EQ(At(a, 3, 3)[3], 255);
  EXPECT_EQ(At(a, 0, 0)[0], 0);  // index 0 is colour0 even though it is below colour1
  // DXT5: alpha0 200 > alpha1 100, eight steps; pixel 0 code 0, pixel 1 code 1, pixel 2 code 2.
  std::string dxt5 = std::string("\xC8\x64", 2);
  const uint64_t codes = 0 | (1u << 3) | (2u << 6);
  for (int i = 0; i < 6; ++i) dxt5 += static_cast<char>((codes >> (8 * i)) & 0xFF);
  dxt5 += ColourBlock(0xF800, 0x0000, 0);
  Image b = DecodeMip(8, 4, 4, dxt5, {});
  EXPECT_EQ(At(b, 0, 0), (std::array<uint8_t, 4>{255, 0, 0, 200}));
  EXPECT_EQ(At(b, 1, 0)[3], 100);
  EXPECT_EQ(At(b, 2, 0)[3], (6 * 200 + 100) / 7);
  // alpha0 not above alpha1: codes 6 and 7 are 0 and 255.
  std::string six = std::string("\x10\x20", 2);
  const uint64_t ends = (6u << 0) | (7u << 3);
  for (int i = 0; i < 6; ++i) six += static_cast<char>((ends >> (8 * i)) & 0xFF);
  six += ColourBlock(0, 0, 0);
  Image c = DecodeMip(8, 4, 4, six, {});
  EXPECT_EQ(At(c, 0, 0)[3], 0);
  EXPECT_EQ(At(c, 1, 0)[3], 255);
}

TEST(TextureFormats, PlainPixelFormats) {
  EXPECT_EQ(At(DecodeMip(5, 1, 1, std::string("\x01\x02\x03\x04", 4), {}), 0, 0),
            (std::array<uint8_t, 4>{3, 2, 1, 4}));  // stored blue, green, red, alpha
  EXPECT_EQ(At(DecodeMip(4, 1, 1, std::string("\x01\x02\x03", 3), {}), 0, 0), (std::array<uint8_t, 4>{3, 2, 1, 255}));
  EXPECT_EQ(At(DecodeMip(9, 1, 1, "\x42", {}), 0, 0), (std::array<uint8_t, 4>{0x42, 0x42, 0x42, 255}));
  EXPECT_EQ(At(DecodeMip(10, 1, 1, std::string("\x00\x80", 2), {}), 0, 0),
            (std::array<uint8_t, 4>{128, 128, 128, 255}));
  // P8: past the palette's end is black; alpha is always opaque.
  const Palette palette = {{10, 20, 30, 0}};
  Image p = DecodeMip(0, 2, 1, std::string("\x00\x05", 2), palette);
  EXPECT_EQ(At(p, 0, 0), (std::array<uint8_t, 4>{10, 20, 30, 255}));
  EXPECT_EQ(At(p, 1, 0), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}
