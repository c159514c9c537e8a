#pragma once
// What a map file says about itself: the title, author and player counts of
// its level information, and its screenshot. Read from the file's own
// package data, touching only the few objects needed.
#include <optional>
#include <string>

#include "mapinfo/ByteSource.h"
#include "mapinfo/Image.h"

namespace mapinfo {

struct MapDetails {
  std::string title;
  std::string author;
  std::string players;  // as the game shows it: "4-8"
  Image screenshot;     // empty when the map has none this reader can show
};

// Reads the details; nullopt with the reason in `error` when the source is
// not a map package or is damaged.
std::optional<MapDetails> ReadMapDetails(const ByteSource& source, std::string* error = nullptr);
std::optional<MapDetails> ReadMapDetailsFile(const std::string& path, std::string* error = nullptr);

}  // namespace mapinfo
