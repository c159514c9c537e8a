#pragma once
// Finding rows of a list grid by part of their name.
#include <string>
#include <vector>

class StringGrid;

namespace maintenance {

// The filled rows (1 to FirstEmptyRow - 1) whose name (column 1) contains
// the text, letter case ignored by the user's locale, as TAB lines (name,
// size, date) in grid order. Sizes and dates are never searched.
std::vector<std::string> FindRowsContaining(const StringGrid& grid, const std::string& text);

}  // namespace maintenance
