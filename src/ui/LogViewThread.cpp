#include "ui/LogViewThread.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "log/LogTree.h"
#include "platform/Dialogs.h"
#include "platform/TextLines.h"
#include "ui/TForm1.h"
#include "ui/TForm11.h"

LogViewThread::LogViewThread(TForm1& form, std::vector<std::string> lines) : LogLines(std::move(lines)), Form1(form) {}

void LogViewThread::Execute() {
  std::string failure;
  try {
    if (!LogLines.empty() && LogLines.front().empty()) LogLines.erase(LogLines.begin());
    std::vector<std::string> treeText;
    treeText.reserve(LogLines.size() * 4);
    // The progress window moves by whole percents at most: a hand-off per
    // hundredth of the lines is all it needs.
    const size_t total = LogLines.size();
    const size_t batch = std::max<size_t>(1, total / 100);
    size_t pending = 0;
    for (size_t i = 0; i < total; ++i) {
      installlog::AppendTreeLines(LogLines[i], treeText);
      if (++pending == batch || i + 1 == total) {
        const size_t steps = pending;
        Step([&] {
          for (size_t k = 0; k < steps; ++k) Form1.Form11->ProgressStep();
        });
        pending = 0;
        SetProgress(static_cast<int>(i + 1), static_cast<int>(total));
      }
    }
    Step([&] { Form1.Form11->Finish(); });
    LogLines = std::move(treeText);
    if (!LogLines.empty()) Step([&] { FillTree(); });
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "Generating the log tree failed.";
  }
  // Whatever happened, the progress window goes away and the flag returns
  // to 0, or the tab could never be built again.
  Step([&] {
    if (!failure.empty()) {
      Form1.Form11->Finish();
      Form1.ReportError(std::runtime_error(failure));
    }
    Form1.LogViewState = 0;
  });
}

void LogViewThread::FillTree() {
  // The tree is filled from the text itself; the file keeps the same text
  // for whoever wants to read the last tree.
  std::string writeFailure;
  try {
    textlines::SaveToFile(Form1.ProgramFolder + "LogTreeView.log", LogLines);
  } catch (const std::exception& e) {
    writeFailure = e.what();
  }
  TreeView& tree = Form1.TreeView1;
  tree.Items = TreeFromText(LogLines);
  if (!tree.Items.empty() && tree.Items.front().Text.empty()) tree.Items.erase(tree.Items.begin());
  tree.Selected.clear();
  ++tree.Revision;
  Form1.StatusBar1.Panels[1] = std::to_string(tree.NodeCount()) + " Log Entries.";
  Form1.Repaint();
  if (!writeFailure.empty()) Form1.ReportError(std::runtime_error(writeFailure));
}

std::vector<TreeNode> TreeFromText(const std::vector<std::string>& treeText) {
  std::vector<TreeNode> nodes;
  for (const std::string& line : treeText) {
    const bool indented = !line.empty() && line[0] == '\t';
    TreeNode node;
    node.Text = indented ? line.substr(1) : line;
    if (indented && !nodes.empty())
      nodes.back().Children.push_back(std::move(node));
    else
      nodes.push_back(std::move(node));
  }
  return nodes;
}
