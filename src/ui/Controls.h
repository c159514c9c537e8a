#pragma once
// The plain state of the main window's controls besides the grid: the tab
// row, the status bar and the install log tree.
#include <cstdint>
#include <string>
#include <vector>

struct PageControl {
  std::vector<std::string> Tabs;  // captions; index 0 "All" ... 4 "Install Log", 5+ types
  int ActiveIndex = 0;
  int TabCount() const { return static_cast<int>(Tabs.size()); }
  const std::string& ActiveCaption() const { return Tabs.at(static_cast<size_t>(ActiveIndex)); }
};

// The bar beside the status panels that follows an install run: hidden
// until the first run, then kept with the run's last figures.
struct StatusProgress {
  bool Visible = false;
  int Position = 0, Maximum = 0;
  std::string Text;
};

struct StatusBar {
  std::string Panels[2];
  int Panel0Width = 450;
  StatusProgress Progress;
};

struct TreeNode {
  std::string Text;
  std::vector<TreeNode> Children;
  bool Expanded = false;
};

struct TreeView {
  std::vector<TreeNode> Items;  // top-level nodes
  // The selected node as a path of child indexes; empty when none.
  std::vector<int> Selected;
  uint64_t Revision = 0;

  void Clear() {
    Items.clear();
    Selected.clear();
    ++Revision;
  }
  int NodeCount() const;
  const TreeNode* SelectedNode() const;
  const TreeNode* SelectedParent() const;  // null for a top-level node
};

// Which pop-up menu the grid carries.
enum class GridMenu { Maps, Cache, Archives };
