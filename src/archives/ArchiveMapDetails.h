#pragma once
// The details of the map an archive holds, read from its entry in memory:
// nothing is installed or written to look at them.
#include <functional>
#include <string>

#include "mapinfo/MapDetailsPanel.h"

namespace zip {
class ZipBuilder;
}

namespace archives {

// The first listed entry that `isMap` accepts (by its bare file name) is
// read; a panel showing nothing when there is none, "No details" when it
// cannot be read.
mapinfo::MapDetailsPanel ArchiveMapDetails(const zip::ZipBuilder& component,
                                           const std::function<bool(const std::string&)>& isMap);

}  // namespace archives
