/*
 * Sorts a list grid's rows by a clicked column. NextSort turns clicks into a column and a
 * direction, and ColumnSortKey picks number, date or text comparison from the filled cells.
 * SortGridRows works out each row's key once, sorts row offsets stably, moves the rows in the grid
 * and renumbers column 0. It returns where each old row went so that callers can follow rows.
 */
#include "lists/GridSort.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <numeric>

#include "lists/StringGrid.h"
#include "platform/LocalDates.h"

namespace {

// The whole text must parse. Leading white space is refused because strtod would skip it, so "12"
// is a number, while " 12" and "12 KB" are not.
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

GridSort NextSort(GridSort current, int column) {
  if (column <= 0) return current;
  if (current.column == column) {
    current.descending = !current.descending;
    return current;
  }
  return GridSort{column, false};
}

SortKey ColumnSortKey(const StringGrid& grid, int column, int endRow) {
  bool numbers = true, dates = true, any = false;
  double number;
  // The scan stops as soon as both numbers and dates are ruled out.
  for (int r = 1; r < endRow && (numbers || dates); ++r) {
    const std::string& cell = grid.Cell(column, r);
    if (cell.empty()) continue;
    any = true;
    // A number is never a date text, so each cell is parsed as a date only
    // when it is no number.
    if (ParseNumber(cell, number)) {
      dates = false;
      continue;
    }
    numbers = false;
    if (dates && !dates::ParseDateText(cell)) dates = false;
  }
  // A column with no filled cell sorts as text. When every cell is a number, Number wins over
  // Date.
  if (!any) return SortKey::Text;
  return numbers ? SortKey::Number : dates ? SortKey::Date : SortKey::Text;
}

std::vector<int> SortGridRows(StringGrid& grid, const GridSort& sort, int endRow) {
  endRow = std::min(endRow, grid.RowCount());
  const int count = std::max(0, endRow - 1);
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  // The identity map is returned unsorted, so result[r] == r; endRow 4 gives [0,1,2,3].
  std::vector<int> newRow(static_cast<size_t>(std::max(endRow, 1)));
  std::iota(newRow.begin(), newRow.end(), 0);
  if (!sort.Active() || sort.column >= grid.ColCount() || count < 2) return newRow;

  // Each key is worked out once: the comparisons then cost no parsing.
  const SortKey kind = ColumnSortKey(grid, sort.column, endRow);
  std::vector<bool> empty(static_cast<size_t>(count));
  std::vector<double> numbers;
  std::vector<std::string> texts;
  if (kind == SortKey::Text)
    texts.resize(static_cast<size_t>(count));
  else
    numbers.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string& cell = grid.Cell(sort.column, i + 1);
    const auto at = static_cast<size_t>(i);
    empty[at] = cell.empty();
    if (cell.empty()) continue;
    if (kind == SortKey::Text)
      texts[at] = Lower(cell);
    else if (kind == SortKey::Number)
      ParseNumber(cell, numbers[at]);
    else
      numbers[at] = static_cast<double>(dates::ParseDateText(cell).value_or(0));
  }
  auto less = [&](int a, int b) {
    const auto x = static_cast<size_t>(a), y = static_cast<size_t>(b);
    // Empty cells follow filled ones in both directions, and two empty cells compare equal.
    if (empty[x] || empty[y]) return !empty[x] && empty[y];
    const bool before = kind == SortKey::Text ? texts[x] < texts[y] : numbers[x] < numbers[y];
    const bool after = kind == SortKey::Text ? texts[y] < texts[x] : numbers[y] < numbers[x];
    // Descending swaps the comparison rather than reversing the result, so stable_sort still keeps
    // equal keys in their original order.
    return sort.descending ? after : before;
  };
  std::stable_sort(order.begin(), order.end(), less);
  grid.ReorderRows(1, order);
  // The fixed column numbers the rows as they are shown.
  for (int i = 1; i <= count; ++i) grid.SetCell(0, i, std::to_string(i));
  // order holds 0-based offsets from row 1. order [2,0,1] moves old row 3 to row 1, old row 1 to
  // row 2 and old row 2 to row 3.
  for (int i = 0; i < count; ++i) newRow[static_cast<size_t>(order[static_cast<size_t>(i)] + 1)] = i + 1;
  return newRow;
}
