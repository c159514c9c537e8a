/*
 * Matches each filled row's name against the text and returns the hits as tab-joined name, size
 * and date lines.
 */
#include "maintenance/MapSearch.h"

#include "lists/GridHelpers.h"
#include "lists/StringGrid.h"
#include "platform/Text.h"

namespace maintenance {

std::vector<std::string> FindRowsContaining(const StringGrid& grid, const std::string& text) {
  std::vector<std::string> hits;
  const int end = FirstEmptyRow(grid);
  // Row 0 is never searched, and rows after the first empty row are never reached.
  for (int row = 1; row < end; ++row) {
    if (!text::LocaleContainsText(grid.Cell(1, row), text)) continue;
    hits.push_back(grid.Cell(1, row) + "\t" + grid.Cell(2, row) + "\t" + grid.Cell(3, row));
  }
  return hits;
}

}  // namespace maintenance
