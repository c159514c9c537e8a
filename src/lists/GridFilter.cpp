/*
 * Matches grid names against the typed filter, ignoring letter case. The filter is lowered once,
 * and each name is lowered one character at a time inside the search, so no lowered copy of a name
 * is built.
 */
#include "lists/GridFilter.h"

#include <algorithm>
#include <cctype>

#include "lists/StringGrid.h"

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Only the text side is lowered, so loweredPart must already be lower case. An empty part in an
// empty text returns false, which is why the callers test for an empty filter first.
bool ContainsLowered(const std::string& text, const std::string& loweredPart) {
  auto at = std::search(text.begin(), text.end(), loweredPart.begin(), loweredPart.end(),
                        [](char a, char b) { return Lower(a) == b; });
  return at != text.end();
}

std::string Lowered(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

}  // namespace

bool NameMatchesFilter(const std::string& name, const std::string& filter) {
  return filter.empty() || ContainsLowered(name, Lowered(filter));
}

std::vector<int> MatchingRows(const StringGrid& grid, const std::string& filter, int endRow) {
  endRow = std::min(endRow, grid.RowCount());
  const std::string part = Lowered(filter);
  std::vector<int> rows;
  // Row 0 is the heading row, and endRow is clamped to the grid's row count above.
  for (int r = 1; r < endRow; ++r)
    if (part.empty() || ContainsLowered(grid.Cell(1, r), part)) rows.push_back(r);
  return rows;
}

std::string FilterCountText(const std::string& filter, size_t matching, size_t total) {
  if (filter.empty()) return {};
  return std::to_string(matching) + " of " + std::to_string(total);
}
