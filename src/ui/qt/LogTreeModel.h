#pragma once
// The Install Log tree as the view reads it: rows come straight from the
// form's tree, and a node's text becomes a Qt string only when the view
// asks for it, so a log of 20,000 records costs no widget item and no
// second copy of its names.
#include <QAbstractItemModel>
#include <cstdint>
#include <vector>

struct TreeNode;
struct TreeView;

class LogTreeModel final : public QAbstractItemModel {
 public:
  explicit LogTreeModel(const TreeView& tree, QObject* parent = nullptr);
  // The form's tree was replaced, reordered or re-expanded: the views read
  // every row anew.
  void Reset();
  // Whether the form's tree changed since the last reset.
  bool Stale() const;

  // The node a row stands for; null for the root and for a row the tree no
  // longer holds.
  const TreeNode* Node(const QModelIndex& index) const;
  // A row as the form's selection names it (child indexes from the top),
  // and back; an invalid index for a path the tree does not hold.
  std::vector<int> Path(const QModelIndex& index) const;
  QModelIndex IndexOf(const std::vector<int>& path) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const TreeView& tree_;
  // The tree's revision the views last read; a tree changed since then
  // reads as empty, so a view drawn before it hears of the change never
  // reaches past the nodes.
  uint64_t revision_;
};
