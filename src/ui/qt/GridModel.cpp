/*
 * Presents a StringGrid to Qt views without copying its cells. Each view row maps to a grid row,
 * either directly (view row r is grid row r + 1, row 0 being the header) or, while a filter is
 * set, through the list of matching grid rows. Sync and SetFilter reset the model only when the
 * grid's revision or the filter text changed, and both rebuild that list. CreateGridView builds
 * the read-only view with its model, and FitGridFont then shrinks the view's font until the
 * headings and the chosen columns fit.
 */
#include "ui/qt/GridModel.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QPalette>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "lists/GridFilter.h"
#include "lists/GridHelpers.h"
#include "lists/StringGrid.h"

GridModel::GridModel(const StringGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

void GridModel::Sync() {
  // revision_ starts at all ones, so the first Sync always resets.
  if (grid_.Revision() == revision_) return;
  beginResetModel();
  revision_ = grid_.Revision();
  Refilter();
  endResetModel();
}

void GridModel::SetFilter(const std::string& filter) {
  if (filter == filter_) return;
  beginResetModel();
  filter_ = filter;
  // Records the revision too, so the next Sync doesn't reset a second time for the same grid.
  revision_ = grid_.Revision();
  Refilter();
  endResetModel();
}

void GridModel::Refilter() {
  const int end = FirstEmptyRow(grid_);
  // Rows 1 to end − 1 hold data: a first empty row of 11 gives 10 data rows, and an end of 0 is
  // held at 0.
  dataRows_ = static_cast<size_t>(std::max(0, end - 1));
  // With no filter shown_ is empty, so MatchCount reads 0.
  if (filter_.empty())
    shown_.clear();
  else
    shown_ = MatchingRows(grid_, filter_, end);
}

void GridModel::SetMarkedRows(std::vector<int> gridRows) {
  // The same list again triggers no reset and no repaint.
  if (gridRows == marked_) return;
  beginResetModel();
  marked_ = std::move(gridRows);
  endResetModel();
}

int GridModel::GridRow(int viewRow) const {
  if (filter_.empty()) return viewRow + 1;
  // A view row outside the matches maps to −1.
  return viewRow >= 0 && viewRow < static_cast<int>(shown_.size()) ? shown_[static_cast<size_t>(viewRow)] : -1;
}

int GridModel::ViewRow(int gridRow) const {
  if (filter_.empty()) return gridRow - 1;
  // The binary search relies on shown_ being in ascending order.
  auto at = std::lower_bound(shown_.begin(), shown_.end(), gridRow);
  return at != shown_.end() && *at == gridRow ? static_cast<int>(at - shown_.begin()) : -1;
}

int GridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // Unfiltered, every grid row after the header is shown, empty rows after the data included.
  return filter_.empty() ? grid_.RowCount() - 1 : static_cast<int>(shown_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.ColCount(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // A text cut short by its column shows whole under the mouse.
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return QString::fromStdString(grid_.Cell(index.column(), GridRow(index.row())));
  if (role == Qt::FontRole && !marked_.empty() &&
      std::binary_search(marked_.begin(), marked_.end(), GridRow(index.row()))) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role == Qt::BackgroundRole && index.column() == 0)  // the fixed column
    return QPalette().brush(QPalette::Button);
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return QString::fromStdString(grid_.Cell(section, 0));
}

QTableView* CreateGridView(const StringGrid& grid, QWidget* parent, GridModel*& model) {
  auto* view = new QTableView(parent);
  // The model is parented to the view, so Qt deletes it with the view.
  model = new GridModel(grid, view);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setWordWrap(false);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(grid.DefaultRowHeight + 1);
  view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  view->horizontalHeader()->setHighlightSections(false);
  return view;
}

void FitGridFont(QTableView* view, const StringGrid& grid, int largestPixels, std::initializer_list<int> valueColumns) {
  QStyle* style = view->style();
  // The margin is the focus frame's horizontal margin plus one pixel, on each side of the cell.
  const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->horizontalHeader());
  // Only the rows on screen: a long list costs no more than a short one.
  const int first = std::max(0, view->rowAt(0));
  int last = view->rowAt(view->viewport()->height() - 1);
  // rowAt gives −1 when the viewport reaches below the last row; then every row down to the last
  // view row is checked.
  if (last < 0) last = grid.RowCount() - 2;
  auto fits = [&](const QFont& font) {
    const QFontMetrics metrics(font);
    for (int c = 1; c < grid.ColCount(); ++c) {
      const int width = view->columnWidth(c);
      if (metrics.horizontalAdvance(QString::fromStdString(grid.Cell(c, 0))) + headerMargin > width) return false;
      if (std::find(valueColumns.begin(), valueColumns.end(), c) == valueColumns.end()) continue;
      for (int r = first; r <= last; ++r)
        if (metrics.horizontalAdvance(QString::fromStdString(grid.Cell(c, r + 1))) + cellMargin > width) return false;
    }
    return true;
  };
  QFont font = view->font();
  const int smallest = 7;
  int pixels = largestPixels;
  // From 11 pixels it tries 11, 10, 9 and 8; if none fits it ends at 7 without testing that size.
  for (; pixels > smallest; --pixels) {
    font.setPixelSize(pixels);
    if (fits(font)) break;
  }
  font.setPixelSize(pixels);
  // The heading row too: a platform may give headers a font of their own.
  if (view->font() != font) view->setFont(font);
  if (view->horizontalHeader()->font() != font) view->horizontalHeader()->setFont(font);
}
