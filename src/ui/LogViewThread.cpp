#include "ui/LogViewThread.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "log/LogTree.h"
#include "platform/Files.h"
#include "platform/TextLines.h"

LogViewThread::LogViewThread(LogViewHost& host, std::string logText, std::string treeFile, uint8_t* busyFlag)
    : Worker(busyFlag), host_(host), LogText(std::move(logText)), treeFile_(std::move(treeFile)) {
  LogLines = textlines::LineViews(LogText);
}

void AppendLogTree(std::string_view record, std::vector<TreeNode>& nodes, std::string& treeText) {
  thread_local std::vector<std::string_view> names;
  installlog::TreeNames(record, names);
  if (names.empty()) return;
  TreeNode& archive = nodes.emplace_back();
  archive.Children.resize(names.size() - 1);
  auto add = [&treeText](std::string_view name, bool child) {
    if (child) treeText.push_back('\t');
    const size_t at = treeText.size();
    treeText.append(name).append("\r\n");
    return std::string_view(treeText).substr(at, name.size());
  };
  archive.Text = add(names[0], false);
  for (size_t i = 1; i < names.size(); ++i) archive.Children[i - 1].Text = add(names[i], true);
}

size_t TreeTextRoom(size_t logBytes, size_t logLines) { return logBytes + logBytes / 2 + logLines + 1; }

void LogViewThread::Execute() {
  std::string failure, writeFailure;
  bool handedOver = false;
  try {
    if (!LogLines.empty() && LogLines.front().empty()) LogLines.erase(LogLines.begin());
    // One allocation that never moves, or the nodes' names would point
    // into freed memory; pages the text does not reach are never touched.
    TreeText = std::make_shared<std::string>();
    TreeText->reserve(TreeTextRoom(LogText.size(), LogLines.size()));
    const char* const textStart = TreeText->data();
    Nodes.reserve(LogLines.size());
    // The progress window moves by whole percents at most, and no eye
    // follows it faster than the screen redraws: a hand-off once a
    // hundredth of the lines is done and a few milliseconds have passed.
    // Each hand-off still takes the window through every step it covers.
    const size_t total = LogLines.size();
    const size_t batch = std::max<size_t>(1, total / 100);
    const auto handOffEvery = std::chrono::milliseconds(15);
    auto lastHandOff = std::chrono::steady_clock::now();
    size_t pending = 0;
    for (size_t i = 0; i < total; ++i) {
      const size_t before = Nodes.size();
      AppendLogTree(LogLines[i], Nodes, *TreeText);
      if (Nodes.size() > before) NodeTotal += 1 + Nodes.back().Children.size();
      ++pending;
      // The last lines' steps go with the tree (below).
      if (i + 1 < total && pending >= batch && std::chrono::steady_clock::now() - lastHandOff >= handOffEvery) {
        lastHandOff = std::chrono::steady_clock::now();
        const size_t steps = pending;
        Step([&] { host_.LogViewProgressed(steps); });
        pending = 0;
      }
    }
    // The log is not needed again: its memory goes before the tree is
    // handed over.
    std::vector<std::string_view>().swap(LogLines);
    std::string().swap(LogText);
    if (TreeText->data() != textStart) throw std::logic_error("Generating the log tree failed.");
    // The last steps, the end of the progress window, the tree and the end
    // of the build in one hand-off: each hand-off waits for the main thread
    // and redraws the window, a fixed cost that a small log would otherwise
    // pay several times.
    const std::shared_ptr<const std::string> treeText = TreeText;
    LastStep(
        [&] {
          host_.LogViewProgressed(pending);
          BuiltLogTree built{std::move(Nodes), std::move(TreeText), NodeTotal};
          host_.LogViewEnded(treeText->empty() ? nullptr : &built, {});
          handedOver = true;
        },
        /*moreSteps=*/true);
    earlier_.reset();
    // The file keeps the tree text for whoever wants to read the last
    // tree. It is written here, while the window already shows the tree
    // and takes the next command (the next build waits for this thread on
    // its own thread before it writes); the nodes only read the text, which
    // this copy keeps alive.
    if (!treeText->empty()) {
      try {
        files::WriteRebuiltFile(treeFile_, *treeText);
      } catch (const std::exception& e) {
        writeFailure = e.what();
      }
    }
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "Generating the log tree failed.";
  }
  earlier_.reset();
  std::vector<TreeNode>().swap(Nodes);
  TreeText.reset();
  // Off the window's path too: the tree this build replaced.
  std::vector<TreeNode>().swap(OldNodes);
  OldNames.reset();
  if (handedOver) {
    if (!writeFailure.empty()) Step([&] { host_.LogViewFileFailed(writeFailure); });
    return;
  }
  // Whatever happened, the progress window goes away and the flag returns
  // to 0, or the tab could never be built again.
  LastStep([&] { host_.LogViewEnded(nullptr, failure); });
}

void LogViewThread::TakeOldTree(std::vector<TreeNode> nodes, std::shared_ptr<const std::string> names) {
  OldNodes = std::move(nodes);
  OldNames = std::move(names);
}
