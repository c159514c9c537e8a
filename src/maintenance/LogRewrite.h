#pragma once
// Keeping the install log in step with renamed maps.
#include <string>
#include <vector>

#include "log/LogFile.h"

namespace maintenance {

struct MapRename {
  std::string oldName, newName;
};

enum class Occurrences { FirstInLine, EveryInLine };

// Puts each map's new name in place of its old one in the lines of an
// install log: in each line the first field equal to the old name, or every
// such field. Only a whole field equal to the old name (letter case ignored
// by the user's locale) names the map: a longer file name that merely
// contains it names another file and stays as it is. Returns whether any
// line changed.
bool ApplyRenames(std::vector<std::string>& lines, const std::vector<MapRename>& renames, Occurrences which);

// Reads the log as it is now, applies the renames and writes it back
// atomically when a line changed. A missing log is an empty one and stays
// missing.
void RewriteLog(const std::string& logPath, const std::vector<MapRename>& renames, Occurrences which);
// The same over a log the run read before: it is read again only when the
// file changed since.
void RewriteLog(installlog::LogFile& log, const std::vector<MapRename>& renames, Occurrences which);

}  // namespace maintenance
