#pragma once
// The plain state of the main window's controls besides the grid: the tab
// row, the status bar and the install log tree.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
  // A view into text that outlives the node: for the install log tree, its
  // tree's Names. A log of 20,000 records makes 220,000 nodes, and a string
  // of its own for each was most of the cost of building them.
  std::string_view Text;
  std::vector<TreeNode> Children;
  bool Expanded = false;
  // A file that the archive's install replaced: an uninstall puts the
  // game's own file back.
  bool PutBack = false;
};

struct TreeView {
  std::vector<TreeNode> Items;  // top-level nodes
  // The text the nodes' names are views into; it goes with them.
  std::shared_ptr<const std::string> Names;
  // The selected node as a path of child indexes; empty when none.
  std::vector<int> Selected;
  uint64_t Revision = 0;

  void Clear() {
    Items.clear();
    Names.reset();
    Selected.clear();
    ++Revision;
  }
  int NodeCount() const;
  const TreeNode* SelectedNode() const;
  const TreeNode* SelectedParent() const;  // null for a top-level node
};

// Which pop-up menu the grid carries.
enum class GridMenu { Maps, Cache, Archives };
