#pragma once
// The texture pixel formats a map's screenshot can come in, decoded to RGBA.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mapinfo/Image.h"

namespace mapinfo {

enum class PixelFormat : uint8_t {
  P8 = 0,
  DXT1 = 3,
  RGB8 = 4,
  RGBA8 = 5,
  DXT3 = 7,
  DXT5 = 8,
  L8 = 9,
  G16 = 10,
};

using Palette = std::vector<std::array<uint8_t, 4>>;  // R, G, B, A

// The bytes a mip of that format and size takes; nullopt for a format
// without a reliable rule.
std::optional<uint64_t> MipBytes(uint8_t format, int width, int height);

// Decodes one mip; `data` holds at least MipBytes(format, width, height)
// bytes. P8 takes its colours from the palette (indexes past its end are
// black) and is shown opaque: the palette's alpha is unreliable.
Image DecodeMip(uint8_t format, int width, int height, const std::string& data, const Palette& palette);

}  // namespace mapinfo
