#pragma once
// The worker that turns the install log into the tree of the Install Log
// tab. It owns a copy of the log lines and builds the tree itself, the
// nodes and the tree text side by side; advancing the progress window (a
// step per batch of lines), handing the tree over and writing
// LogTreeView.log run on the main thread.
#include <string>
#include <vector>

#include "platform/Worker.h"
#include "ui/Controls.h"

class TForm1;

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
  // The build's result until the main thread takes it: the tree text as
  // LogTreeView.log holds it (CR LF after each line), and the same lines as
  // nodes (a TAB-led line is a child of the closest line above it without
  // one).
  std::string TreeText;
  std::vector<TreeNode> Nodes;
};

// Appends one log line to a tree under construction: its nodes, and its
// lines of tree text.
void AppendLogTree(const std::string& record, std::vector<TreeNode>& nodes, std::string& treeText);
