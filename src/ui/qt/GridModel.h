#pragma once
// A table model over a StringGrid: row 0 is the header, the others are the
// data rows; no widget per cell, so 50,000 rows cost nothing extra.
#include <QAbstractTableModel>
#include <initializer_list>
#include <string>
#include <vector>

class QTableView;
class QWidget;
class StringGrid;

class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(const StringGrid& grid, QObject* parent = nullptr);
  // Tells the views that the grid changed, when it did.
  void Sync();
  // Shows only the data rows whose name holds the text (any letter case);
  // an empty text shows every row of the grid.
  void SetFilter(const std::string& filter);
  const std::string& Filter() const { return filter_; }
  // The grid row a view row shows, and the view row of a grid row (-1 when
  // the filter hides it).
  int GridRow(int viewRow) const;
  int ViewRow(int gridRow) const;
  // Grid rows shown in a bold font (sorted): a mark that adds no column.
  void SetMarkedRows(std::vector<int> gridRows);
  // How many data rows match the filter, and how many there are.
  size_t MatchCount() const { return shown_.size(); }
  size_t DataRowCount() const { return dataRows_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void Refilter();

  const StringGrid& grid_;
  uint64_t revision_ = ~0ULL;
  std::string filter_;
  std::vector<int> shown_;  // the grid rows shown while filtering
  size_t dataRows_ = 0;
  std::vector<int> marked_;
};

// A read-only table over the grid, as every list of the program shows one:
// whole-row selection, fixed row heights, headers from row 0. The model it
// creates is returned through `model`.
QTableView* CreateGridView(const StringGrid& grid, QWidget* parent, GridModel*& model);

// The grids' (and the log panel's) font size at most: the layouts were
// drawn for a small dialog font.
constexpr int kGridFontPixels = 11;

// The column widths are fixed pixel counts made for a small dialog font.
// Gives the view the largest font, at most `largestPixels` high, in which
// every heading fits its column and so does every shown cell of the value
// columns (sizes, dates, ratios: texts the user reads whole). A long name
// may still be cut; it shows whole under the mouse.
void FitGridFont(QTableView* view, const StringGrid& grid, int largestPixels, std::initializer_list<int> valueColumns);
