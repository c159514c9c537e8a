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
  int RowCount() const { return rowCount_; }
  void SetColCount(int n);
  void SetRowCount(int n);

  // Cells outside the grid read as empty and are not written.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string value);
  // Empties every cell below the heading row, keeping the row count.
  void ClearDataCells();

  // Puts the rows in a new order: row first+i becomes the row that stood
  // at first+order[i]. `order` must be a permutation of 0..order.size()-1.
  // The selected rows move with their rows.
  void ReorderRows(int first, const std::vector<int>& order);

  int ColWidth(int col) const;
  void SetColWidth(int col, int width);

  int DefaultRowHeight = 17;
  int HeaderRowHeight = 22;  // the height of row 0
  int Height = 0;            // pixels, fed back by the renderer
  int Row = 1;               // the selected row

  // The rows selected together (Shift- and Ctrl-click), ascending. A
  // selection of fewer than two rows stands for Row alone: the commands
  // then act on Row as they always did.
  const std::vector<int>& Selection() const { return selection_; }
  void Select(std::vector<int> rows);  // keeps the data rows among them
  void ClearSelection() { selection_.clear(); }
  // The rows a command acts on: the selection when it holds several rows,
  // else Row.
  std::vector<int> SelectedRows() const;

  // Increases on every change, so renderers know when to draw anew.
  uint64_t Revision() const { return revision_; }
  void Touch() { ++revision_; }

 private:
  std::string& At(int col, int row) {
    return cells_[static_cast<size_t>(row) * colWidths_.size() + static_cast<size_t>(col)];
  }

  // The cells row after row in one block: a view of many thousand rows
  // costs one allocation to size and one to free, not one per row.
  std::vector<std::string> cells_;
  int rowCount_ = 0;
  std::vector<int> colWidths_;
  std::vector<int> selection_;
  uint64_t revision_ = 0;
};
