#include "ui/Controls.h"

namespace {
// The status bar counts the install log tree after every build: a level is
// counted by its size, and only nodes with children are descended into, so
// hundreds of thousands of leaves cost a look each, not a call each.
int CountNodes(const std::vector<TreeNode>& nodes) {
  int n = static_cast<int>(nodes.size());
  for (const auto& node : nodes)
    if (!node.Children.empty()) n += CountNodes(node.Children);
  return n;
}
}  // namespace

int TreeView::NodeCount() const { return CountNodes(Items); }

const TreeNode* TreeView::SelectedNode() const {
  const std::vector<TreeNode>* level = &Items;
  const TreeNode* node = nullptr;
  for (int index : Selected) {
    if (index < 0 || index >= static_cast<int>(level->size())) return nullptr;
    node = &(*level)[static_cast<size_t>(index)];
    level = &node->Children;
  }
  return node;
}

const TreeNode* TreeView::SelectedParent() const {
  if (Selected.size() < 2) return nullptr;
  const std::vector<TreeNode>* level = &Items;
  const TreeNode* node = nullptr;
  for (size_t i = 0; i + 1 < Selected.size(); ++i) {
    int index = Selected[i];
    if (index < 0 || index >= static_cast<int>(level->size())) return nullptr;
    node = &(*level)[static_cast<size_t>(index)];
    level = &node->Children;
  }
  return node;
}
