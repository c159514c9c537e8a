#pragma once
// The worker that turns the install log into the tree of the Install Log
// tab. It owns a copy of the log lines and builds the tree text itself;
// advancing the progress window (a step per batch of lines), filling the
// tree and writing LogTreeView.log run on the main thread.
#include <string>
#include <vector>

#include "platform/Worker.h"

class TForm1;
struct TreeNode;

class LogViewThread final : public Worker {
 public:
  LogViewThread(TForm1& form, std::vector<std::string> lines);
  ~LogViewThread() override { Join(); }

  std::vector<std::string> LogLines;

 protected:
  void Execute() override;

 private:
  void FillTree();  // [main]
  TForm1& Form1;
};

// Builds tree nodes from a tree text: a TAB-led line is a child of the
// closest line above it without a TAB.
std::vector<TreeNode> TreeFromText(const std::vector<std::string>& treeText);
