#include "ui/qt/GridModel.h"

#include <QBrush>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

#include "lists/StringGrid.h"

GridModel::GridModel(const StringGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

void GridModel::Sync() {
  if (grid_.Revision() == revision_) return;
  beginResetModel();
  revision_ = grid_.Revision();
  endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.RowCount() - 1; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.ColCount(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // A text cut short by its column shows whole under the mouse.
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return QString::fromStdString(grid_.Cell(index.column(), index.row() + 1));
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
