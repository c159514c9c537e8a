// The Install Log tab: the tree and its details.
#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>

#include "log/InstallLog.h"
#include "log/LogTree.h"
#include "log/Receipts.h"
#include "maintenance/MapDeletion.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "platform/RunLock.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"
#include "ui/LogViewThread.h"
#include "ui/TForm1.h"
#include "ui/TForm11.h"

void TForm1::BuildLogView() {
  std::vector<TreeNode> oldNodes = std::move(TreeView1.Items);
  std::shared_ptr<const std::string> oldNames = std::move(TreeView1.Names);
  TreeView1.Clear();
  Panel1Visible = true;
  // The window lets go of the old nodes before the progress window's loop
  // can draw it.
  Repaint();
  // The build takes the log's text whole and sees its lines in place: no
  // string per line is made, here or on the worker.
  auto build = std::make_unique<LogViewThread>(*this, installlog::LoadInstallLogText(InstallLogPath()),
                                               ProgramFolder + "LogTreeView.log", &LogViewState);
  if (!build->LogLines.empty()) {
    build->TakeOldTree(std::move(oldNodes), std::move(oldNames));
    if (!build->Start()) {
      Dlg.ShowMessage("Already Generating Logs.");
      LastOutcome.Refuse("Already Generating Logs.");
    } else {
      // Before the build's first step, which waits for this handler.
      Form11->Prepare(static_cast<int>(build->LogLines.size()));
      // The build before this one has handed over the tree but may still
      // be writing its file: the new build waits for it, not the window.
      build->TakeEarlierBuild(std::move(LogViewRun));
      LogViewRun = std::move(build);
      Dlg.ShowModal(*Form11);  // the build closes it
    }
  }
  Edit1.clear();
  Edit2.clear();
  Edit3.clear();
  Edit4.clear();
  Label7.clear();
  StatusBar1.Panels[0] = "Install Log.";
  StatusBar1.Panels[1] = std::to_string(TreeView1.NodeCount()) + " Log Entries.";
}

void TForm1::LogViewProgressed(size_t lines) {
  for (size_t k = 0; k < lines; ++k) Form11->ProgressStep();
}

void TForm1::LogViewEnded(BuiltLogTree* built, const std::string& failure) {
  Form11->Finish();
  if (built) {
    // The tree is handed over as built from the same lines as the text.
    TreeView& tree = TreeView1;
    tree.Items = std::move(built->nodes);
    tree.Names = std::move(built->text);
    size_t count = built->nodeCount;
    if (!tree.Items.empty() && tree.Items.front().Text.empty()) {
      count -= 1 + tree.Items.front().Children.size();
      tree.Items.erase(tree.Items.begin());
    }
    MarkPutBackFiles(tree);
    tree.Selected.clear();
    ++tree.Revision;
    StatusBar1.Panels[1] = std::to_string(count) + " Log Entries.";
    Repaint();
  }
  if (!failure.empty()) ReportError(std::runtime_error(failure));
}

void TForm1::MarkPutBackFiles(TreeView& tree) const {
  // The receipts by the tree's reading of their record: archive, then
  // primary file.
  const std::string folder = receipts::FolderOf(InstallLogPath());
  std::map<std::string, std::vector<std::string>> replaced;
  for (const files::DirEntry& e : files::ListDirectory(folder)) {
    if (e.isFolder) continue;
    const std::optional<receipts::Receipt> r = receipts::Load(folder + e.name);
    if (!r) continue;
    std::vector<std::string> names;
    for (const receipts::Entry& entry : r->entries)
      if (entry.fate == receipts::Fate::Replaced) names.push_back(entry.name);
    if (names.empty()) continue;
    const std::string primary = r->record.substr(0, r->record.find('\t'));
    replaced[text::AsciiUpper(installlog::RecordArchiveName(r->record) + '\t' + primary)] = std::move(names);
  }
  if (replaced.empty()) return;
  for (TreeNode& archive : tree.Items) {
    if (archive.Children.empty()) continue;
    const auto it =
        replaced.find(text::AsciiUpper(std::string(archive.Text) + '\t' + std::string(archive.Children.front().Text)));
    if (it == replaced.end()) continue;
    for (TreeNode& file : archive.Children)
      for (const std::string& name : it->second)
        if (text::SameText(std::string(file.Text), name)) file.PutBack = true;
  }
}

void TForm1::LogViewFileFailed(const std::string& message) { ReportError(std::runtime_error(message)); }

namespace {

void SetExpanded(std::vector<TreeNode>& nodes, bool expanded) {
  for (TreeNode& node : nodes) {
    node.Expanded = expanded;
    SetExpanded(node.Children, expanded);
  }
}

// Sorts the nodes and every level below by text (locale order, case
// sensitive); `selected` (a path from this level down) follows its node.
void SortLevel(std::vector<TreeNode>& nodes, std::vector<int>* selected, size_t depth) {
  std::vector<size_t> order(nodes.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::string> keys;
  keys.reserve(nodes.size());
  for (const TreeNode& node : nodes) keys.emplace_back(node.Text);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return text::LocaleCompare(keys[a], keys[b]) < 0; });
  std::vector<TreeNode> sorted;
  sorted.reserve(nodes.size());
  for (size_t i : order) sorted.push_back(std::move(nodes[i]));
  nodes = std::move(sorted);
  const bool onPath = selected && depth < selected->size();
  int selectedHere = onPath ? (*selected)[depth] : -1;
  if (onPath) {
    auto at = std::find(order.begin(), order.end(), static_cast<size_t>(selectedHere));
    if (at != order.end()) (*selected)[depth] = static_cast<int>(at - order.begin());
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    bool holdsSelection = onPath && (*selected)[depth] == static_cast<int>(i);
    SortLevel(nodes[i].Children, holdsSelection ? selected : nullptr, depth + 1);
  }
}

}  // namespace

void TForm1::Collapseall1Click() {
  SetExpanded(TreeView1.Items, false);
  ++TreeView1.Revision;
}

void TForm1::Expandall1Click() {
  SetExpanded(TreeView1.Items, true);
  ++TreeView1.Revision;
}

void TForm1::Sort1Click() {
  SortLevel(TreeView1.Items, &TreeView1.Selected, 0);
  ++TreeView1.Revision;
}

void TForm1::TreeView1Change() {
  Edit1.clear();
  Edit2.clear();
  Edit3.clear();
  Edit4.clear();
  Label7.clear();
  const TreeNode* node = TreeView1.SelectedNode();
  const TreeNode* archive = TreeView1.SelectedParent();
  // Archive nodes, and a top-level line that has no files under it, show
  // no details.
  if (!node || !node->Children.empty() || !archive) return;
  const std::string file(node->Text);
  Edit1 = DesignatedFolderOf(file);
  Edit2 = installlog::RecordedFileDate(InstallLogPath(), std::string(archive->Text), file);
  std::string refusal;
  const std::string folder = GameFileFolder(GameEnv.GameRoot, Edit1, file, &refusal);
  if (folder.empty()) {
    // No file outside the game folder is looked at; the file counts as not
    // installed.
    if (!GameEnv.GameRoot.empty()) StatusBar1.Panels[0] = refusal;
    Label7 = "false";
    return;
  }
  const std::string path = folder + file;
  Edit3 = installlog::FileDateText(path);
  Edit4 = std::to_string(installlog::FileSizeBytes(path));
  bool installed = false;
  if (!Edit2.empty() && !Edit3.empty()) {
    std::optional<dates::LocalTime> recorded = dates::ParseDateText(Edit2);
    std::optional<dates::LocalTime> current = dates::ParseDateText(Edit3);
    installed = recorded && current && std::llabs(*recorded - *current) < 1;
  }
  Label7 = installed ? "true" : "false";
}

void TForm1::UninstallArchive1Click() {
  const TreeNode* node = TreeView1.SelectedNode();
  const TreeNode* archive = TreeView1.SelectedParent() ? TreeView1.SelectedParent() : node;
  if (!archive) {
    StatusBar1.Panels[0] = "Select Archive to Uninstall.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    return;
  }
  const std::string name(archive->Text);
  LastOutcome.Ask(1);
  const std::string logPath = InstallLogPath();
  const std::string record = maintenance::FindTreeNodeRecord(
      logPath, name, archive->Children.empty() ? std::string() : std::string(archive->Children.front().Text));
  if (record.empty()) {
    StatusBar1.Panels[0] = name + " was not Uninstalled: the install log no longer records it.";
    LastOutcome.Fail(StatusBar1.Panels[0]);
    return;
  }
  installlog::LogFile log(logPath);
  log.Load();
  const maintenance::UninstallPlan plan =
      maintenance::PlanUninstall(GameEnv.GameRoot, SettingsPath(), logPath, log.Lines(), record);
  if (!Dlg.AskYesNo(maintenance::UninstallQuestion(name), "Warning", MessageIcon::Error,
                    maintenance::UninstallDetails(plan))) {
    StatusBar1.Panels[0] = name + " was not Uninstalled.";
    LastOutcome.Decline(StatusBar1.Panels[0]);
    return;
  }
  const auto lock = HoldRunLock("uninstalling maps");
  if (!lock) return;
  std::vector<std::string> refusals;
  std::vector<std::string> notes;
  log.Load();
  const int failed = UninstallLogRecord(log, record, refusals, notes);
  PageControl1Change();  // the tree without the record
  if (!notes.empty()) Dlg.ShowMessage(text::Join(notes, "\n"));
  if (failed > 0) {
    StatusBar1.Panels[0] = name + " was not Uninstalled: " + std::to_string(failed) +
                           (failed == 1 ? " file" : " files") + " could not be deleted.";
    LastOutcome.Fail(StatusBar1.Panels[0]);
    if (!refusals.empty()) Dlg.ShowError(text::Join(refusals, "\n"));
  } else {
    StatusBar1.Panels[0] = name + " Uninstalled.";
    LastOutcome.Did();
  }
}
