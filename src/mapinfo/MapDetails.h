#pragma once
// What a map file says about itself: the title, author and player counts of
// its level information, and its screenshot. Read from the file's own
// package data, touching only the few objects needed.
#include <optional>
#include <string>

#include "mapinfo/ByteSource.h"
#include "mapinfo/Image.h"
#include "mapinfo/Screenshot.h"

namespace mapinfo {

struct MapDetails {
  std::string title;
  std::string author;
  std::string players;  // as the game shows it: "4-8"
  Image screenshot;     // empty when the map has none this reader can show
  // The screenshot's own size, which `screenshot` is smaller than when it
  // was read for a preview.
  int screenshotWidth = 0, screenshotHeight = 0;
};

// Reads the details, the screenshot at its largest mip at most `widest`
// wide (0: the whole screenshot); nullopt with the reason in `error` when
// the source is not a map package or is damaged.
std::optional<MapDetails> ReadMapDetails(const ByteSource& source, std::string* error = nullptr,
                                         int widest = kPreviewWidth);
std::optional<MapDetails> ReadMapDetailsFile(const std::string& path, std::string* error = nullptr,
                                             int widest = kPreviewWidth);

}  // namespace mapinfo
