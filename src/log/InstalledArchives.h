#pragma once
// Which archives of a list grid the install log has a record of, so the
// Archives view can mark them.
#include <string>
#include <vector>

class StringGrid;

// The data rows among 1..endRow-1 whose name (column 1) is the archive
// name of a record in the log (ASCII case ignored), in grid order.
std::vector<int> InstalledArchiveRows(const StringGrid& grid, const std::string& logPath, int endRow);
