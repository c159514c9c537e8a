/*
 * Each change replaces the whole state and raises Revision by one, so a view can tell a change by
 * comparing Revision with the one it last drew; Text builds the shown lines from that state.
 */
#include "mapinfo/MapDetailsPanel.h"

namespace mapinfo {

void MapDetailsPanel::Clear() {
  // Clearing an empty panel keeps Revision, so nothing looks changed.
  if (Showing == Show::Nothing) return;
  *this = MapDetailsPanel{Show::Nothing, {}, {}, Revision + 1};
}

void MapDetailsPanel::Loading(const std::string& fileName) {
  *this = MapDetailsPanel{Show::Loading, fileName, {}, Revision + 1};
}

void MapDetailsPanel::Set(const std::string& fileName, const std::optional<MapDetails>& details) {
  *this = MapDetailsPanel{details ? Show::Details : Show::NoDetails, fileName, details.value_or(MapDetails{}),
                          Revision + 1};
}

std::string MapDetailsPanel::Text() const {
  switch (Showing) {
    case Show::Nothing: return {};
    case Show::Loading: return FileName;
    case Show::NoDetails: return FileName + "\nNo details";
    case Show::Details: break;
  }
  // The title line is always there; the author, players and GUID lines are left out when empty.
  std::string text = Details.title + "\n";
  if (!Details.author.empty()) text += "by " + Details.author + "\n";
  if (!Details.players.empty()) text += Details.players + " players\n";
  text += FileName;
  if (!Details.guid.empty()) text += "\nGUID " + Details.guid;
  return text;
}

}  // namespace mapinfo
