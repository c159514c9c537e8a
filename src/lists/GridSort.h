#pragma once
// The order the user chose for a list grid by clicking a column heading:
// names ignoring letter case, sizes as numbers, dates as dates. The rows
// themselves are moved, so every command (Save Current List included) sees
// the order shown.
#include <string>
#include <vector>

class StringGrid;

struct GridSort {
  int column = 0;  // 0: not sorted, the rows stay in the order the view gave
  bool descending = false;
  bool Active() const { return column > 0; }
};

// A click on a heading: the same column again reverses the order, another
// column sorts ascending. The fixed column (0) leaves the sort as it is.
GridSort NextSort(GridSort current, int column);

enum class SortKey { Text, Number, Date };

// How a column compares, from what its data rows 1..endRow-1 hold: numbers
// when every filled cell is one, dates when every filled cell reads as a
// date, text otherwise.
SortKey ColumnSortKey(const StringGrid& grid, int column, int endRow);

// Sorts the data rows 1..endRow-1 by the column, stably (equal keys keep
// their order in either direction); empty cells go last, and the fixed
// column numbers the rows anew. Returns where each
// row went: result[oldRow] is its new row (result[0] == 0).
std::vector<int> SortGridRows(StringGrid& grid, const GridSort& sort, int endRow);
