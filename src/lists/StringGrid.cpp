/*
 * Keeps the cells in one row-major vector, with the column count held as the size of the width
 * list, so cell (col,row) sits at row*ColCount()+col. Resizing moves cells to keep that layout,
 * and each change raises the revision. The selection stays sorted and free of row 0.
 */
#include "lists/StringGrid.h"

#include <algorithm>

namespace {
// Cell returns this by reference for cells outside the grid, so it must outlive every call.
const std::string kEmpty;
}

StringGrid::StringGrid(int colCount, int rowCount) {
  colWidths_.assign(static_cast<size_t>(std::max(colCount, 0)), 64);
  rowCount_ = std::max(rowCount, 0);
  cells_.resize(static_cast<size_t>(rowCount_) * colWidths_.size());
}

void StringGrid::SetColCount(int n) {
  if (n < 1) n = 1;
  const size_t oldCols = colWidths_.size(), newCols = static_cast<size_t>(n);
  if (newCols != oldCols) {
    // A new column count changes every row's stride, so the cells move into a new block: going
    // from 3 columns to 2 moves cell (1,4) from index 13 to index 9.
    std::vector<std::string> cells(static_cast<size_t>(rowCount_) * newCols);
    for (size_t r = 0; r < static_cast<size_t>(rowCount_); ++r)
      for (size_t c = 0; c < std::min(oldCols, newCols); ++c)
        cells[r * newCols + c] = std::move(cells_[r * oldCols + c]);
    cells_.swap(cells);
  }
  colWidths_.resize(newCols, 64);
  ++revision_;
}

void StringGrid::SetRowCount(int n) {
  if (n < 1) n = 1;
  cells_.resize(static_cast<size_t>(n) * colWidths_.size());
  rowCount_ = n;
  // Shrinking clamps Row to the last remaining row. It also drops the selected rows at or past n,
  // which lower_bound can find because the selection is sorted.
  if (Row >= n) Row = n - 1;
  selection_.erase(std::lower_bound(selection_.begin(), selection_.end(), n), selection_.end());
  ++revision_;
}

const std::string& StringGrid::Cell(int col, int row) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return kEmpty;
  return cells_[static_cast<size_t>(row) * colWidths_.size() + static_cast<size_t>(col)];
}

void StringGrid::SetCell(int col, int row, std::string value) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return;
  At(col, row) = std::move(value);
  ++revision_;
}

void StringGrid::ClearDataCells() {
  // Starting at index ColCount() skips row 0, the heading.
  for (size_t i = colWidths_.size(); i < cells_.size(); ++i) cells_[i].clear();
  ++revision_;
}

void StringGrid::ReorderRows(int first, const std::vector<int>& order) {
  if (first < 0 || first + static_cast<int>(order.size()) > RowCount()) return;
  const int cols = ColCount();
  std::vector<std::string> moved;
  moved.reserve(order.size() * static_cast<size_t>(cols));
  // Moving every source row out before writing back means no row is overwritten before it has been
  // read.
  for (int from : order)
    for (int c = 0; c < cols; ++c) moved.push_back(std::move(At(c, first + from)));
  for (size_t i = 0; i < order.size(); ++i)
    for (int c = 0; c < cols; ++c)
      At(c, first + static_cast<int>(i)) = std::move(moved[i * static_cast<size_t>(cols) + static_cast<size_t>(c)]);
  if (!selection_.empty()) {
    std::vector<int> newRow(order.size());
    // newRow maps an old offset to its new row: with first 1 and order {2,0,1}, old row 3 becomes
    // row 1, row 1 becomes row 2 and row 2 becomes row 3.
    for (size_t i = 0; i < order.size(); ++i) newRow[static_cast<size_t>(order[i])] = first + static_cast<int>(i);
    for (int& row : selection_)
      if (row >= first && row < first + static_cast<int>(order.size())) row = newRow[static_cast<size_t>(row - first)];
    std::sort(selection_.begin(), selection_.end());
  }
  ++revision_;
}

void StringGrid::Select(std::vector<int> rows) {
  const int end = RowCount();
  // Row 0 and rows past the end are dropped, and so are duplicates after the sort.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [end](int r) { return r < 1 || r >= end; }), rows.end());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  selection_ = std::move(rows);
}

std::vector<int> StringGrid::SelectedRows() const {
  if (selection_.size() >= 2) return selection_;
  return {Row};
}

int StringGrid::ColWidth(int col) const {
  return col >= 0 && col < ColCount() ? colWidths_[static_cast<size_t>(col)] : 0;
}

void StringGrid::SetColWidth(int col, int width) {
  if (col >= 0 && col < ColCount()) colWidths_[static_cast<size_t>(col)] = width;
  ++revision_;
}
