#pragma once
// A table model over a StringGrid: row 0 is the header, the others are the
// data rows; no widget per cell, so 50,000 rows cost nothing extra.
#include <QAbstractTableModel>

class StringGrid;

class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(const StringGrid& grid, QObject* parent = nullptr);
  // Tells the views that the grid changed, when it did.
  void Sync();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const StringGrid& grid_;
  uint64_t revision_ = ~0ULL;
};
