#pragma once
// What a map file says about itself: the title, author and player counts of
// its level information, and its screenshot. Read from the file's own
// package data, touching only the few objects needed.
#include <optional>
#include <string>
#include <vector>

#include "mapinfo/ByteSource.h"
#include "mapinfo/Image.h"
#include "mapinfo/Screenshot.h"
#include "platform/Outcome.h"

namespace mapinfo {

// A package the map needs, as the details panel lists it.
struct MapNeed {
  std::string package;
  std::string kinds;   // "Texture, Sound"
  std::string status;  // "found", "only in Cache (convertible)", "missing"
  std::string where;   // the file that serves it
  bool missing = false;
};

struct MapDetails {
  std::string title;
  std::string author;
  std::string players;  // as the game shows it: "4-8"
  Image screenshot;     // empty when the map has none this reader can show
  // The screenshot's own size, which `screenshot` is smaller than when it
  // was read for a preview.
  int screenshotWidth = 0, screenshotHeight = 0;
  std::string guid;  // which build of the package; empty before version 68
  // What the map needs, missing ones first; filled only where the reader
  // was given a way to look packages up.
  std::vector<MapNeed> needs;
};

class Package;
struct ExportEntry;
// The level's information object: LevelInfo (normally "LevelInfo0"), else
// the LevelSummary written for quick loading, which holds the same fields;
// null in a package that is not a map.
const ExportEntry* LevelInformation(const Package& package);

// Reads the details, the screenshot at its largest mip at most `widest`
// wide (0: the whole screenshot); fails when the source is not a map
// package or is damaged.
Result<MapDetails> ReadMapDetails(const ByteSource& source, int widest = kPreviewWidth);
Result<MapDetails> ReadMapDetailsFile(const std::string& path, int widest = kPreviewWidth);

}  // namespace mapinfo
