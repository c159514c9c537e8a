/*
 * Sizes, fills and reads the list grids, where column 0 numbers the rows and columns 1 to 3 hold
 * the fields of a TAB line. FitGridToWindow runs FitRowsToHeight, which builds on VisibleRows and
 * FirstEmptyRow. A row counts as filled when its column 0 has text, and FillGrid writes that
 * number for every line.
 */
#include "lists/GridHelpers.h"

#include "lists/StringGrid.h"

// The +1 allows for the line between rows. Height 309 with row height 19 gives 300 / 20 = 15 rows.
int VisibleRows(const StringGrid& grid) { return (grid.Height - 9) / (grid.DefaultRowHeight + 1); }

int FitRowsToHeight(StringGrid& grid) {
  const int visible = VisibleRows(grid);
  const int firstEmpty = FirstEmptyRow(grid);
  grid.SetRowCount(firstEmpty < visible ? visible : firstEmpty);
  // The header row takes the leftover pixels plus 22. Height 315 with row height 19 gives 306 % 20
  // = 6, so the header is 28 pixels high.
  grid.HeaderRowHeight = (grid.Height - 9) % (grid.DefaultRowHeight + 1) + 22;
  grid.Touch();
  return visible;
}

bool FitGridToWindow(StringGrid& grid, int width, int minWidth, std::initializer_list<int> designedWidths) {
  const int visible = FitRowsToHeight(grid);
  if (width < minWidth) return false;
  // Integer division can leave a few pixels unused. Width 700, minWidth 500 and three columns give
  // each column 66 more, and 2 pixels stay over.
  const int share = (width - minWidth) / static_cast<int>(designedWidths.size());
  int column = 1;
  for (int designed : designedWidths) {
    const int scrollBar = column == 1 && visible < grid.RowCount() ? 18 : 0;
    grid.SetColWidth(column++, designed + share - scrollBar);
  }
  return true;
}

void ResetGrid(StringGrid& grid, int count, int extraWidth, int column, int baseWidth, int fit) {
  grid.ClearSelection();  // the rows it stood for are gone
  grid.ClearDataCells();
  if (count > fit) {
    grid.SetRowCount(count + 1);
    grid.SetColWidth(column, baseWidth + extraWidth - 18);
  } else {
    grid.SetRowCount(fit + 1);
    grid.SetColWidth(column, baseWidth + extraWidth);
  }
}

void FillGrid(const std::vector<std::string>& lines, StringGrid& grid) {
  int row = 0;
  for (const auto& lineIn : lines) {
    ++row;
    grid.SetCell(0, row, std::to_string(row));
    std::string line = lineIn;
    std::string col1, col2;
    size_t tab;
    // Empty fields before the first non-empty one are skipped, so "\tfoo\t12\tx" still names foo.
    // Everything after the second field, further TABs included, goes to column 3.
    while (col1.empty() && (tab = line.find('\t')) != std::string::npos) {
      col1 = line.substr(0, tab);
      line.erase(0, tab + 1);
    }
    if (col1.empty()) continue;  // no TAB gave a name: only the row number
    while (col2.empty() && (tab = line.find('\t')) != std::string::npos) {
      col2 = line.substr(0, tab);
      line.erase(0, tab + 1);
    }
    grid.SetCell(1, row, col1);
    if (col2.empty()) continue;  // one TAB: column 1 only
    grid.SetCell(2, row, col2);
    grid.SetCell(3, row, line);
  }
}

int FirstEmptyRow(const StringGrid& grid) {
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.Cell(0, r).empty()) return r;
  return grid.RowCount();
}

// The list is appended to, not cleared, and row count itself is included.
void ReadGridColumn(const StringGrid& grid, int count, int column, std::vector<std::string>& list) {
  for (int r = 1; r <= count; ++r) list.push_back(grid.Cell(column, r));
}

// The row numbers in column 0 are not written: this is the reverse of FillGrid.
void GridToLines(std::vector<std::string>& lines, int endRow, const StringGrid& grid) {
  for (int r = 1; r < endRow; ++r) lines.push_back(grid.Cell(1, r) + "\t" + grid.Cell(2, r) + "\t" + grid.Cell(3, r));
}
