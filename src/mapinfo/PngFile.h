#pragma once
// Writes a picture as a PNG file.
#include <string>

#include "mapinfo/Image.h"
#include "platform/Outcome.h"

namespace mapinfo {

// Fails when the file cannot be written.
Status WritePng(const std::string& path, const Image& image);

}  // namespace mapinfo
