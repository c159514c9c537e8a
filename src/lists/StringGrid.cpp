#include "lists/StringGrid.h"

#include <algorithm>

namespace {
const std::string kEmpty;
}

StringGrid::StringGrid(int colCount, int rowCount) {
  colWidths_.assign(static_cast<size_t>(colCount), 64);
  rows_.assign(static_cast<size_t>(rowCount), std::vector<std::string>(static_cast<size_t>(colCount)));
}

void StringGrid::SetColCount(int n) {
  if (n < 1) n = 1;
  colWidths_.resize(static_cast<size_t>(n), 64);
  for (auto& r : rows_) r.resize(static_cast<size_t>(n));
  ++revision_;
}

void StringGrid::SetRowCount(int n) {
  if (n < 1) n = 1;
  rows_.resize(static_cast<size_t>(n), std::vector<std::string>(colWidths_.size()));
  if (Row >= n) Row = n - 1;
  selection_.erase(std::lower_bound(selection_.begin(), selection_.end(), n), selection_.end());
  ++revision_;
}

const std::string& StringGrid::Cell(int col, int row) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return kEmpty;
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void StringGrid::SetCell(int col, int row, std::string value) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return;
  rows_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::move(value);
  ++revision_;
}

void StringGrid::ClearDataCells() {
  for (size_t r = 1; r < rows_.size(); ++r)
    for (std::string& cell : rows_[r]) cell.clear();
  ++revision_;
}

void StringGrid::ReorderRows(int first, const std::vector<int>& order) {
  if (first < 0 || first + static_cast<int>(order.size()) > RowCount()) return;
  std::vector<std::vector<std::string>> moved;
  moved.reserve(order.size());
  for (int from : order) moved.push_back(std::move(rows_[static_cast<size_t>(first + from)]));
  for (size_t i = 0; i < moved.size(); ++i) rows_[static_cast<size_t>(first) + i] = std::move(moved[i]);
  if (!selection_.empty()) {
    std::vector<int> newRow(order.size());
    for (size_t i = 0; i < order.size(); ++i) newRow[static_cast<size_t>(order[i])] = first + static_cast<int>(i);
    for (int& row : selection_)
      if (row >= first && row < first + static_cast<int>(order.size())) row = newRow[static_cast<size_t>(row - first)];
    std::sort(selection_.begin(), selection_.end());
  }
  ++revision_;
}

void StringGrid::Select(std::vector<int> rows) {
  const int end = RowCount();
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
