#pragma once
// The worker that turns the install log into the tree of the Install Log
// tab. It owns a copy of the log lines; every step that touches the window,
// the progress window, the busy flag or LogTreeView.log runs on the main
// thread through mainthread::Synchronize.
#include <string>
#include <vector>

class TForm1;
struct TreeNode;

class LogViewThread {
 public:
  // Starts a build over a copy of the lines; it runs on its own and ends
  // by itself.
  static void Start(TForm1& form, std::vector<std::string> lines);

  LogViewThread(TForm1& form, std::vector<std::string> lines);
  void Execute();

  std::vector<std::string> LogLines;

 private:
  void FillTree();  // [main]
  TForm1& Form1;
};

// Builds tree nodes from a tree text: a TAB-led line is a child of the
// closest line above it without a TAB.
std::vector<TreeNode> TreeFromText(const std::vector<std::string>& treeText);
