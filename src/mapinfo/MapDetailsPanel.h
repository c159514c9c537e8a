#pragma once
// The state of a panel that shows one map's details: beside the grid of
// the main window's map tabs, and in the Zip Info window.
#include <cstdint>
#include <string>

#include "mapinfo/MapDetails.h"

namespace mapinfo {

struct MapDetailsPanel {
  enum class Show { Nothing, Loading, Details, NoDetails };
  Show Showing = Show::Nothing;
  std::string FileName;   // the map shown (a bare file name)
  MapDetails Details;     // when Showing is Details
  uint64_t Revision = 0;  // changes whenever what is shown changes

  void Clear();
  void Loading(const std::string& fileName);
  // The read's result: its details, or "No details".
  void Set(const std::string& fileName, const std::optional<MapDetails>& details);
  // The text under the picture, one line each: title, author, players,
  // file name and GUID; or the file name and "No details". The map's needs
  // are Details.needs, listed under it.
  std::string Text() const;
};

}  // namespace mapinfo
