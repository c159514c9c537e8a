#include "ui/qt/LogTreeModel.h"

#include "ui/Controls.h"

// The log tree has two levels: archives, and the files under each. A row
// is told by its place alone (the internal id is 0 for an archive and its
// archive's row + 1 for a file), never by a pointer, so that indexes the
// view keeps stay sound however the nodes move in memory.

LogTreeModel::LogTreeModel(const TreeView& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), revision_(tree.Revision) {}

void LogTreeModel::Reset() {
  beginResetModel();
  revision_ = tree_.Revision;
  endResetModel();
}

bool LogTreeModel::Stale() const { return revision_ != tree_.Revision; }

const TreeNode* LogTreeModel::Node(const QModelIndex& index) const {
  if (!index.isValid() || Stale() || index.row() < 0) return nullptr;
  const auto row = static_cast<size_t>(index.row());
  const quintptr id = index.internalId();
  if (id == 0) return row < tree_.Items.size() ? &tree_.Items[row] : nullptr;
  const size_t archive = id - 1;
  if (archive >= tree_.Items.size()) return nullptr;
  const std::vector<TreeNode>& files = tree_.Items[archive].Children;
  return row < files.size() ? &files[row] : nullptr;
}

std::vector<int> LogTreeModel::Path(const QModelIndex& index) const {
  if (!Node(index)) return {};
  if (index.internalId() == 0) return {index.row()};
  return {static_cast<int>(index.internalId() - 1), index.row()};
}

QModelIndex LogTreeModel::IndexOf(const std::vector<int>& path) const {
  QModelIndex at;
  for (int row : path) {
    at = index(row, 0, at);
    if (!at.isValid()) return {};
  }
  return at;
}

QModelIndex LogTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0 || row >= rowCount(parent)) return {};
  if (!parent.isValid()) return createIndex(row, 0, quintptr{0});
  return createIndex(row, 0, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex LogTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr{0});
}

int LogTreeModel::rowCount(const QModelIndex& parent) const {
  if (Stale()) return 0;
  if (!parent.isValid()) return static_cast<int>(tree_.Items.size());
  if (parent.internalId() != 0) return 0;  // a file has nothing under it
  const TreeNode* archive = Node(parent);
  return archive ? static_cast<int>(archive->Children.size()) : 0;
}

int LogTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant LogTreeModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole) return {};
  const TreeNode* node = Node(index);
  if (!node) return {};
  const QString name = QString::fromUtf8(node->Text.data(), static_cast<qsizetype>(node->Text.size()));
  return node->PutBack ? name + QStringLiteral("  (replaced: put back on uninstall)") : name;
}
