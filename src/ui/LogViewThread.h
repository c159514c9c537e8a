#pragma once
// The worker that turns the install log into the tree of the Install Log
// tab. It owns the log's text, sees its lines in place, and builds the
// tree itself, the nodes and the tree text side by side, and writes the
// tree text to LogTreeView.log once the tree is handed over; advancing the
// progress window (a step per batch of lines) and handing the tree over run
// on the main thread. The build has ended for the window (LogViewState 0)
// when the tree is handed over; the thread still writes the file, and the
// next build waits for it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Worker.h"
#include "ui/Controls.h"

class TForm1;

class LogViewThread final : public Worker {
 public:
  // Takes the log's text (as LoadInstallLogText gives it); its lines are
  // ready in LogLines before the run starts.
  LogViewThread(TForm1& form, std::string logText);
  ~LogViewThread() override { Join(); }

  // The log's lines, views into the text the build owns.
  std::vector<std::string_view> LogLines;

  // The tree this build replaces, freed once this build has handed its own
  // over: freeing tens of thousands of nodes is no work for the main thread
  // while the window waits.
  void TakeOldTree(std::vector<TreeNode> nodes, std::shared_ptr<const std::string> names);

 protected:
  void Execute() override;

 private:
  void FillTree();  // [main]
  TForm1& Form1;
  std::string LogText;
  // The build's result until the main thread takes it: the tree text as
  // LogTreeView.log holds it (CR LF after each line), and the same lines as
  // nodes (a TAB-led line is a child of the closest line above it without
  // one) whose names are views into that text, which goes with them.
  std::shared_ptr<std::string> TreeText;
  std::vector<TreeNode> Nodes;
  size_t NodeTotal = 0;  // counted while building: a count after would walk every node
  std::vector<TreeNode> OldNodes;
  std::shared_ptr<const std::string> OldNames;
};

// Appends one log line to a tree under construction: its lines of tree
// text, and its nodes, naming their text there. The text must have room
// for the lines (TreeTextRoom), so that it never moves.
void AppendLogTree(std::string_view record, std::vector<TreeNode>& nodes, std::string& treeText);
// Room enough for the tree text of a log of that many bytes and lines: a
// line of k names holds at least 2k - 1 TABs, its tree text is its names
// plus 3k - 1 bytes, so never more than 1.5 times the line plus 1.
size_t TreeTextRoom(size_t logBytes, size_t logLines);
