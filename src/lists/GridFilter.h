#pragma once
// The filter typed above a list grid: it narrows what is shown to the rows
// whose name (column 1) holds the typed text in any letter case. The rows
// themselves stay in the grid, so the commands and the saved lists see
// them all.
#include <string>
#include <vector>

class StringGrid;

// Whether the name holds the filter, ignoring letter case; an empty filter
// holds for every name.
bool NameMatchesFilter(const std::string& name, const std::string& filter);

// The data rows among 1..endRow-1 whose name matches, in grid order.
std::vector<int> MatchingRows(const StringGrid& grid, const std::string& filter, int endRow);

// What the filter field shows beside the text: how many rows match, of how
// many; nothing while the field is empty.
std::string FilterCountText(const std::string& filter, size_t matching, size_t total);
