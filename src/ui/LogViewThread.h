#pragma once
// The worker that turns the install log into the tree of the Install Log
// tab. It owns the log's text, sees its lines in place, and builds the
// tree itself, the nodes and the tree text side by side, and writes the
// tree text to LogTreeView.log once the tree is handed over; advancing the
// progress window (a step per batch of lines) and handing the tree over run
// on the main thread, through the window's LogViewHost. The build has ended
// for the window (LogViewState 0) when the tree is handed over; the thread
// still writes the file, and the next build waits for it before it writes
// its own.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Worker.h"
#include "ui/Controls.h"

// A built tree: its nodes, the tree text their names point into, and how
// many nodes there are.
struct BuiltLogTree {
  std::vector<TreeNode> nodes;
  std::shared_ptr<std::string> text;
  size_t nodeCount = 0;
};

// What a log tree build needs from the window that starts it. The build
// calls these only from its main-thread steps.
class LogViewHost {
 public:
  virtual ~LogViewHost() = default;
  // That many more lines of the log are in the tree.
  virtual void LogViewProgressed(size_t lines) = 0;
  // The build's end for the window: the tree when there is one (an empty
  // log gives none), or the failure that stopped the build.
  virtual void LogViewEnded(BuiltLogTree* tree, const std::string& failure) = 0;
  // After the end: the tree text could not be written.
  virtual void LogViewFileFailed(const std::string& message) = 0;
};

class LogViewThread final : public Worker {
 public:
  // Takes the log's text (as LoadInstallLogText gives it); its lines are
  // ready in LogLines before the run starts. The tree text goes to
  // treeFile.
  LogViewThread(LogViewHost& host, std::string logText, std::string treeFile, uint8_t* busyFlag = nullptr);
  ~LogViewThread() override { Join(); }

  // The log's lines, views into the text the build owns.
  std::vector<std::string_view> LogLines;

  // The tree this build replaces, freed once this build has handed its own
  // over: freeing tens of thousands of nodes is no work for the main thread
  // while the window waits.
  void TakeOldTree(std::vector<TreeNode> nodes, std::shared_ptr<const std::string> names);
  // The build before this one, which may still be writing its file: this
  // build waits for it on its own thread before it writes the file, so
  // that the window never waits and the files land in order.
  void TakeEarlierBuild(std::unique_ptr<LogViewThread> earlier) { earlier_ = std::move(earlier); }

 protected:
  void Execute() override;

 private:
  LogViewHost& host_;
  std::string LogText;
  const std::string treeFile_;
  // The build's result until the main thread takes it: the tree text as
  // LogTreeView.log holds it (CR LF after each line), and the same lines as
  // nodes (a TAB-led line is a child of the closest line above it without
  // one) whose names are views into that text, which goes with them.
  std::shared_ptr<std::string> TreeText;
  std::vector<TreeNode> Nodes;
  size_t NodeTotal = 0;  // counted while building: a count after would walk every node
  std::vector<TreeNode> OldNodes;
  std::shared_ptr<const std::string> OldNames;
  std::unique_ptr<LogViewThread> earlier_;
};

// Appends one log line to a tree under construction: its lines of tree
// text, and its nodes, naming their text there. The text must have room
// for the lines (TreeTextRoom), so that it never moves.
void AppendLogTree(std::string_view record, std::vector<TreeNode>& nodes, std::string& treeText);
// Room enough for the tree text of a log of that many bytes and lines: a
// line of k names holds at least 2k - 1 TABs, its tree text is its names
// plus 3k - 1 bytes, so never more than 1.5 times the line plus 1.
size_t TreeTextRoom(size_t logBytes, size_t logLines);
