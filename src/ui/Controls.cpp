#include "ui/Controls.h"

namespace {
int CountNodes(const std::vector<TreeNode>& nodes) {
  int n = 0;
  for (const auto& node : nodes) n += 1 + CountNodes(node.Children);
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
