#pragma once
// Writes a picture as a PNG file.
#include <string>

#include "mapinfo/Image.h"

namespace mapinfo {

// Returns false with the reason in `error` when the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace mapinfo
