#pragma once
// The state of a string grid: cells, row and column counts, column widths,
// row heights and the selected row. The windows render it; every view and
// operation reads and writes it here.
#include <cstdint>
#include <string>
#include <vector>

class StringGrid {
 public:
  StringGrid(int colCount = 5, int rowCount = 5);

  int ColCount() const { return static_cast<int>(colWidths_.size()); }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  void SetColCount(int n);
  void SetRowCount(int n);

  // Cells outside the grid read as empty and are not written.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string value);

  // Puts the rows in a new order: row first+i becomes the row that stood
  // at first+order[i]. `order` must be a permutation of 0..order.size()-1.
  void ReorderRows(int first, const std::vector<int>& order);

  int ColWidth(int col) const;
  void SetColWidth(int col, int width);

  int DefaultRowHeight = 17;
  int HeaderRowHeight = 22;  // the height of row 0
  int Height = 0;            // pixels, fed back by the renderer
  int Row = 1;               // the selected row

  // Increases on every change, so renderers know when to draw anew.
  uint64_t Revision() const { return revision_; }
  void Touch() { ++revision_; }

 private:
  std::vector<std::vector<std::string>> rows_;
  std::vector<int> colWidths_;
  uint64_t revision_ = 0;
};
