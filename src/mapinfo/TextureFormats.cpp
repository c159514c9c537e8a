/*
 * Works out how many bytes a mip takes in each PixelFormat and decodes one mip into an RGBA Image.
 * Paletted, grey and blue-first formats are handled pixel by pixel, and DXT1, DXT3 and DXT5 in 4x4
 * blocks. MipBytes gives the least input DecodeMip reads, so a caller checks its data against it
 * first. A format outside the enum gives nullopt from MipBytes and an all-zero image from
 * DecodeMip.
 */
#include "mapinfo/TextureFormats.h"

#include "platform/LittleEndian.h"

namespace mapinfo {
namespace {

// A side under 4 still takes one block; larger sides round up, so 10x3 gives 3 blocks across and 1
// down, 24 bytes in DXT1.
uint64_t Blocks(int width, int height) {
  const uint64_t across = width < 4 ? 1 : (static_cast<uint64_t>(width) + 3) / 4;
  const uint64_t down = height < 4 ? 1 : (static_cast<uint64_t>(height) + 3) / 4;
  return across * down;
}

struct Rgba {
  uint8_t r, g, b, a;
};

// Each field is widened by repeating its top bits below it, so 31 becomes 248 | 7 = 255 and 0
// stays 0.
Rgba From565(uint16_t c) {
  const int r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
  return {static_cast<uint8_t>(r << 3 | r >> 2), static_cast<uint8_t>(g << 2 | g >> 4),
          static_cast<uint8_t>(b << 3 | b >> 2), 255};
}

// A weighted average that rounds down: Mix(255, 0, 2, 1) = 510 / 3 = 170.
uint8_t Mix(int a, int b, int wa, int wb) { return static_cast<uint8_t>((a * wa + b * wb) / (wa + wb)); }

uint16_t Word(const unsigned char* p) { return bytes::Le16(p); }

// The colour half of a block: four colours and a two-bit index per pixel.
// DXT1 alone switches to three colours and transparency when colour0 is not
// above colour1.
void ColourBlock(const unsigned char* p, bool dxt1Rule, Rgba out[16]) {
  const uint16_t c0 = Word(p), c1 = Word(p + 2);
  Rgba colours[4] = {From565(c0), From565(c1), {}, {}};
  const Rgba& a = colours[0];
  const Rgba& b = colours[1];
  // DXT3 and DXT5 pass dxt1Rule false, so their colour half always uses four opaque colours
  // whatever order c0 and c1 are in.
  if (!dxt1Rule || c0 > c1) {
    colours[2] = {Mix(a.r, b.r, 2, 1), Mix(a.g, b.g, 2, 1), Mix(a.b, b.b, 2, 1), 255};
    colours[3] = {Mix(a.r, b.r, 1, 2), Mix(a.g, b.g, 1, 2), Mix(a.b, b.b, 1, 2), 255};
  } else {
    colours[2] = {Mix(a.r, b.r, 1, 1), Mix(a.g, b.g, 1, 1), Mix(a.b, b.b, 1, 1), 255};
    colours[3] = {0, 0, 0, 0};
  }
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) out[row * 4 + col] = colours[(p[4 + row] >> (2 * col)) & 3];
}

void Dxt3Alpha(const unsigned char* p, Rgba px[16]) {
  for (int row = 0; row < 4; ++row) {
    const uint16_t bits = Word(p + 2 * row);
    // Four-bit alpha times 17 spreads 0..15 over 0..255.
    for (int col = 0; col < 4; ++col) px[row * 4 + col].a = static_cast<uint8_t>(((bits >> (4 * col)) & 0xF) * 17);
  }
}

void Dxt5Alpha(const unsigned char* p, Rgba px[16]) {
  const int a0 = p[0], a1 = p[1];
  uint8_t values[8] = {static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
  // With a0 above a1 there are eight levels in sevenths; for a0 = 255 and a1 = 0, values[2] = 6 *
  // 255 / 7 = 218. Otherwise there are six levels in fifths plus 0 and 255.
  if (a0 > a1) {
    for (int k = 1; k <= 6; ++k) values[k + 1] = static_cast<uint8_t>(((7 - k) * a0 + k * a1) / 7);
  } else {
    for (int k = 1; k <= 4; ++k) values[k + 1] = static_cast<uint8_t>(((5 - k) * a0 + k * a1) / 5);
    values[6] = 0;
    values[7] = 255;
  }
  uint64_t bits = 0;
  // Six bytes form 48 little-endian bits, three per pixel in row-major order.
  for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(p[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) px[i].a = values[(bits >> (3 * i)) & 7];
}

void DecodeBlocks(uint8_t format, const unsigned char* data, Image& image) {
  // A DXT3 or DXT5 block puts its 8 alpha bytes first and its colour half at offset 8.
  const int blockBytes = format == static_cast<uint8_t>(PixelFormat::DXT1) ? 8 : 16;
  const int across = image.width < 4 ? 1 : (image.width + 3) / 4;
  const int down = image.height < 4 ? 1 : (image.height + 3) / 4;
  for (int by = 0; by < down; ++by) {
    for (int bx = 0; bx < across; ++bx) {
      const unsigned char* block = data + (static_cast<size_t>(by) * across + bx) * blockBytes;
      Rgba px[16];
      if (blockBytes == 8) {
        ColourBlock(block, true, px);
      } else {
        ColourBlock(block + 8, false, px);
        if (format == static_cast<uint8_t>(PixelFormat::DXT3))
          Dxt3Alpha(block, px);
        else
          Dxt5Alpha(block, px);
      }
      for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
          const int x = bx * 4 + col, y = by * 4 + row;
          // Edge blocks are cut to the image: at width 6 the second block across keeps only
          // columns 0 and 1.
          if (x >= image.width || y >= image.height) continue;
          uint8_t* out = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
          const Rgba& c = px[row * 4 + col];
          out[0] = c.r;
          out[1] = c.g;
          out[2] = c.b;
          out[3] = c.a;
        }
      }
    }
  }
}

}  // namespace

std::optional<uint64_t> MipBytes(uint8_t format, int width, int height) {
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  switch (static_cast<PixelFormat>(format)) {
    case PixelFormat::P8:
    case PixelFormat::L8: return pixels;
    case PixelFormat::G16: return pixels * 2;
    case PixelFormat::RGB8: return pixels * 3;
    case PixelFormat::RGBA8: return pixels * 4;
    case PixelFormat::DXT1: return Blocks(width, height) * 8;
    case PixelFormat::DXT3:
    case PixelFormat::DXT5: return Blocks(width, height) * 16;
  }
  return std::nullopt;
}

Image DecodeMip(uint8_t format, int width, int height, const std::string& data, const Palette& palette) {
  Image image;
  image.width = width;
  image.height = height;
  // Zero-filled, so a format without a case comes back transparent black.
  image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  const size_t pixels = static_cast<size_t>(width) * height;
  uint8_t* out = image.rgba.data();
  switch (static_cast<PixelFormat>(format)) {
    case PixelFormat::P8:
      for (size_t i = 0; i < pixels; ++i) {
        // An index past the palette's end leaves the colour black, but alpha is still set to 255.
        if (in[i] < palette.size()) {
          const auto& c = palette[in[i]];
          out[i * 4] = c[0];
          out[i * 4 + 1] = c[1];
          out[i * 4 + 2] = c[2];
        }
        out[i * 4 + 3] = 255;
      }
      break;
    case PixelFormat::L8:
    case PixelFormat::G16: {
      const size_t step = format == static_cast<uint8_t>(PixelFormat::L8) ? 1 : 2;
      for (size_t i = 0; i < pixels; ++i) {
        // i * step + step - 1 reads in[i] for L8 and in[2i + 1] for G16.
        const uint8_t grey = in[i * step + step - 1];  // G16: the high byte
        out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = grey;
        out[i * 4 + 3] = 255;
      }
      break;
    }
    case PixelFormat::RGB8:
    case PixelFormat::RGBA8: {
      const size_t step = format == static_cast<uint8_t>(PixelFormat::RGB8) ? 3 : 4;
      for (size_t i = 0; i < pixels; ++i) {  // stored blue, green, red (, alpha)
        // Blue and red trade places on the way out.
        out[i * 4] = in[i * step + 2];
        out[i * 4 + 1] = in[i * step + 1];
        out[i * 4 + 2] = in[i * step];
        out[i * 4 + 3] = step == 4 ? in[i * step + 3] : 255;
      }
      break;
    }
    case PixelFormat::DXT1:
    case PixelFormat::DXT3:
    case PixelFormat::DXT5: DecodeBlocks(format, in, image); break;
  }
  return image;
}

}  // namespace mapinfo
