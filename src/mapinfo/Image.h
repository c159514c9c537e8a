#pragma once
// A picture as rows of RGBA bytes, top row first.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mapinfo {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool Empty() const { return width == 0 || height == 0; }
  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace mapinfo
