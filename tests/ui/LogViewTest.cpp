// The Install Log tab: the tree built from the log, the progress window, the
// tree menu and the detail panel.
#include <gtest/gtest.h>

#include "log/InstallLog.h"
#include "log/LogTree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/LocalDates.h"
#include "platform/TextLines.h"
#include "support/TestEnv.h"
#include "ui/LogViewThread.h"
#include "ui/TForm1.h"
#include "ui/TForm11.h"

namespace {

// Fields end in a TAB: first file and its time, archive and its date, then more file and time
// pairs. kRecord1 makes alpha.zip with three files (4 nodes) and kRecord2 makes beta.zip with one
// (2 nodes), 6 in all.
const std::string kRecord1 =
    "DM-Alpha.ut2\t01/02/2003 10:20:30\talpha.zip\t02/03/2003\tZeta.utx\t01/02/2003 10:20:32\t"
    "Beta.uax\t01/02/2003 10:20:34\t";
const std::string kRecord2 = "CTF-Beta.ut2\t03/04/2003 11:00:00\tbeta.zip\t03/05/2003 12:00:00\t";

// Collects the texts of one tree level for comparison.
std::vector<std::string> Texts(const std::vector<TreeNode>& nodes) {
  std::vector<std::string> out;
  for (const auto& n : nodes) out.emplace_back(n.Text);
  return out;
}

class LogViewTest : public ::testing::Test {
 protected:
  void SetUp() override { app.PrepareGame(); }
  // Waits for the worker that builds the tree, so the tree and LogTreeView.log are complete when
  // this returns.
  TForm1& StartOnLogTab() {
    TForm1& form = app.Start();
    form.SelectTab(kTabInstallLog);
    app.WaitForWorkers();
    return form;
  }
  std::string LogPath() { return app.Home / "UT2K3Install.log"; }
  AppFixture app;
};

}  // namespace

TEST_F(LogViewTest, TwoRecordsGiveSixNodesInLogOrderAndTheTreeFile) {
  installlog::SaveInstallLog(LogPath(), {kRecord1, kRecord2});
  TForm1& form = StartOnLogTab();

  // Archives are the top level in log order; each archive's files follow in record order.
  ASSERT_EQ(Texts(form.TreeView1.Items), (std::vector<std::string>{"alpha.zip", "beta.zip"}));
  EXPECT_EQ(Texts(form.TreeView1.Items[0].Children),
            (std::vector<std::string>{"DM-Alpha.ut2", "Zeta.utx", "Beta.uax"}));
  EXPECT_EQ(Texts(form.TreeView1.Items[1].Children), std::vector<std::string>{"CTF-Beta.ut2"});
  EXPECT_TRUE(form.Panel1Visible);
  EXPECT_EQ(form.StatusBar1.Panels[0], "Install Log.");
  EXPECT_EQ(form.StatusBar1.Panels[1], "6 Log Entries.");
  EXPECT_EQ(form.LogViewState, 0);
  // Archive lines stand at the left, file lines start with a TAB, and each line ends in CRLF.
  EXPECT_EQ(ReadFile(app.Home / "LogTreeView.log"),
            "alpha.zip\r\n\tDM-Alpha.ut2\r\n\tZeta.utx\r\n\tBeta.uax\r\nbeta.zip\r\n\tCTF-Beta.ut2\r\n");
}

TEST_F(LogViewTest, ProgressShowsEachPercentageOnceAndClosesTheWindow) {
  // Three records give three progress steps.
  installlog::SaveInstallLog(LogPath(), {kRecord1, kRecord2, kRecord1});
  TForm1& form = app.Start();
  std::vector<std::string> painted;
  // Records the label each time the window repaints, to show that a percentage is painted only
  // once.
  form.Form11->OnRepaint = [&] { painted.push_back(form.Form11->Label1); };
  form.SelectTab(kTabInstallLog);
  app.WaitForWorkers();
  // One step per record: 1/3, 2/3 and 3/3 show 34%, 67% and 100%.
  EXPECT_EQ(painted, (std::vector<std::string>{"34%", "67%", "100%"}));
  EXPECT_FALSE(form.Form11->Visible);
  EXPECT_EQ(form.Form11->ProgressBar1.Position, 3);
  EXPECT_EQ(app.Dialogs.ShownForms, std::vector<std::string>{"Form11"});
}

TEST_F(LogViewTest, PercentageRule) {
  struct Case {
    unsigned p, m;
    int percent;
  };
  // The cases pin the rule: thirds show 34 and 67, and a single step of 201 shows 1% while one of
  // 202 shows 0%.
  const Case cases[] = {{1, 3, 34}, {2, 3, 67}, {3, 3, 100}, {1, 2, 50}, {1, 1, 100}, {1, 201, 1}, {1, 202, 0}};
  for (const Case& c : cases) EXPECT_EQ(TForm11::Percentage(c.p, c.m), c.percent) << c.p << "/" << c.m;

  // Thousands of steps repaint the window only when the text changes.
  TForm11 progress(app.Start(false));
  int repaints = 0;
  progress.OnRepaint = [&] { ++repaints; };
  progress.Prepare(5000);
  progress.Visible = true;
  for (int i = 0; i < 5000; ++i) progress.ProgressStep();
  // 5000 steps go through every percentage from 1 to 100, so the window repaints 100 times and not
  // 5000.
  EXPECT_EQ(repaints, 100);  // "0%" was already shown: 1% ... 100%
  // The last step hides the window.
  EXPECT_FALSE(progress.Visible);
}

// No log file: no progress window, a count of zero, and no tree file written.
TEST_F(LogViewTest, EmptyOrMissingLogStartsNoBuild) {
  TForm1& form = StartOnLogTab();
  EXPECT_TRUE(app.Dialogs.ShownForms.empty());
  EXPECT_EQ(form.StatusBar1.Panels[1], "0 Log Entries.");
  EXPECT_FALSE(Exists(app.Home / "LogTreeView.log"));
}

// A build already under way makes the refresh show a message and start nothing.
TEST_F(LogViewTest, ABuildUnderWayRefusesASecondRefresh) {
  installlog::SaveInstallLog(LogPath(), {kRecord1});
  TForm1& form = app.Start();
  form.LogViewState = 1;
  form.SelectTab(kTabInstallLog);
  EXPECT_EQ(app.Dialogs.Messages, std::vector<std::string>{"Already Generating Logs."});
  EXPECT_TRUE(app.Dialogs.ShownForms.empty());
}

TEST_F(LogViewTest, HandEditedLinesAndAnEmptyFirstLineStillEndTheBuild) {
  // Lines: an empty first line, one whole record, a line without TABs, a blank line, and an
  // archive line with no further files.
  WriteFile(LogPath(), "\r\n" + kRecord2 + "\r\nno tabs here\r\n\r\nonly.zip\t02/03/2003\t\r\n");
  TForm1& form = StartOnLogTab();
  EXPECT_FALSE(form.Form11->Visible);
  EXPECT_EQ(form.LogViewState, 0);
  // The empty first line, the line without TABs and the blank line make no top-level node.
  EXPECT_EQ(Texts(form.TreeView1.Items), (std::vector<std::string>{"beta.zip", "only.zip"}));
  // A line without TABs has no field; "only.zip" listed nothing.
  EXPECT_EQ(form.StatusBar1.Panels[1], "3 Log Entries.");
  // Selecting the childless top-level node shows no details.
  form.TreeView1.Selected = {1};
  form.TreeView1Change();
  EXPECT_EQ(form.Label7, "");
}

// The tree and LogTreeView.log come from one pass over the log: reading
// the file back by its own rule (a TAB-led line is a child of the closest
// line above it without one) must give the very tree shown, for odd lines
// as for whole records.
TEST_F(LogViewTest, TheTreeIsWhatItsFileSays) {
  // Odd lines: an empty file name before a TAB, an empty file and date around arc.zip, empty dates
  // in "M\t\tA\t\tF\t", and a line without TABs.
  WriteFile(LogPath(), "\td\t\r\n" + kRecord1 + "\r\nno tabs\r\n\t\tarc.zip\t\t\r\nM\t\tA\t\tF\t\r\n" + kRecord2 +
                           "\r\nonly.zip\t02/03/2003\t\r\n");
  TForm1& form = StartOnLogTab();
  std::vector<TreeNode> fromFile;
  const std::vector<std::string> fileLines = textlines::LoadFromFile(app.Home / "LogTreeView.log");
  for (const std::string& line : fileLines) {
    TreeNode node;
    // Drops one leading TAB; a TAB-led line with no node above it becomes a top-level node.
    node.Text = std::string_view(line).substr(!line.empty() && line[0] == '\t' ? 1 : 0);
    if (!line.empty() && line[0] == '\t' && !fromFile.empty())
      fromFile.back().Children.push_back(node);
    else
      fromFile.push_back(node);
  }
  // The file keeps the empty first line; the tree drops that node.
  ASSERT_FALSE(fromFile.empty());
  EXPECT_EQ(fromFile.front().Text, "");
  fromFile.erase(fromFile.begin());
  ASSERT_EQ(Texts(form.TreeView1.Items), Texts(fromFile));
  for (size_t i = 0; i < fromFile.size(); ++i)
    EXPECT_EQ(Texts(form.TreeView1.Items[i].Children), Texts(fromFile[i].Children)) << fromFile[i].Text;
  EXPECT_EQ(Texts(form.TreeView1.Items),
            (std::vector<std::string>{"alpha.zip", "arc.zip", "A", "beta.zip", "only.zip"}));
  // arc.zip's single file has an empty name, since its line starts with two TABs.
  EXPECT_EQ(Texts(form.TreeView1.Items[1].Children), std::vector<std::string>{""});
  // alpha.zip 4, arc.zip 2, A with M and F 3, beta.zip 2 and only.zip 1 give 12.
  EXPECT_EQ(form.StatusBar1.Panels[1], "12 Log Entries.");
}

// The nodes' names are views into the tree text, so the text must never
// move while it grows: the room set aside for it holds even the lines whose
// tree text outgrows them most (empty names and dates, TABs only).
TEST(LogTreeText, TheRoomSetAsideHoldsTheTreeOfEveryLine) {
  // Lines whose tree text grows most against their length: only TABs, empty names and dates, a
  // trailing field without a TAB, and no TABs at all.
  const std::string cases[] = {"\t",      "\t\t\t", "\t\t\t\t\t", "M\t\tA\t\tF\t", "a\tb\ttrailing",
                               "no tabs", kRecord1, "",           "only.zip\t\t"};
  std::vector<std::string> lines(std::begin(cases), std::end(cases));
  // Longer than a string keeps in itself, so that a move would show.
  lines.push_back(std::string(41, '\t'));
  lines.push_back(std::string(40, '\t'));
  std::string names;
  for (int i = 0; i < 10; ++i) names += "M\t\t";
  lines.push_back(names);
  for (const std::string& line : lines) {
    std::string text;
    // Reserves the room that TreeTextRoom gives for one line; start holds the buffer address
    // before appending.
    text.reserve(TreeTextRoom(line.size(), 1));
    const char* start = text.data();
    std::vector<TreeNode> nodes;
    AppendLogTree(line, nodes, text);
    // An unchanged data pointer shows that the text was never reallocated, so node names pointing
    // into it stay valid.
    EXPECT_EQ(text.data(), start) << line;
    std::vector<std::string> treeLines;
    installlog::AppendTreeLines(line, treeLines);
    std::string expected;
    for (const std::string& l : treeLines) expected += l + "\r\n";
    // The tree text must equal installlog's tree lines, each ending in CRLF.
    EXPECT_EQ(text, expected) << line;
    if (!nodes.empty()) {
      EXPECT_EQ(nodes[0].Text, treeLines[0]);
      for (size_t i = 0; i < nodes[0].Children.size(); ++i)
        EXPECT_EQ(nodes[0].Children[i].Text, treeLines[i + 1].substr(1));
    }
  }
}

TEST_F(LogViewTest, AFailingTreeFileIsReportedAndTheBuildStillEnds) {
  installlog::SaveInstallLog(LogPath(), {kRecord1});
  const std::string treeFile = app.Home / "LogTreeView.log";
  // Only writes to the tree file fail.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Write && path == treeFile; });
  TForm1& form = StartOnLogTab();
  // One error is shown, yet the tree keeps its 4 nodes and the state goes back to 0.
  ASSERT_EQ(app.Dialogs.Errors.size(), 1u);
  EXPECT_EQ(form.TreeView1.NodeCount(), 4);
  EXPECT_EQ(form.LogViewState, 0);
}

// The build writes LogTreeView.log after the window has the tree and takes
// commands again: a refresh right after must not let the earlier build's
// write land over its own, nor free what the window shows.
TEST_F(LogViewTest, ARefreshRightAfterABuildEndsWithItsOwnTreeAndFile) {
  installlog::SaveInstallLog(LogPath(), {kRecord1, kRecord2});
  TForm1& form = app.Start();
  form.SelectTab(kTabInstallLog);  // returns once the window has the tree
  ASSERT_EQ(form.LogViewState, 0);
  // The log is rewritten with kRecord2 alone, then refreshed at once.
  installlog::SaveInstallLog(LogPath(), {kRecord2});
  form.PageControl1Change();
  app.WaitForWorkers();
  // The second build's result must win in the tree, the count and the file, with no error from the
  // earlier build's write.
  EXPECT_EQ(Texts(form.TreeView1.Items), std::vector<std::string>{"beta.zip"});
  EXPECT_EQ(form.StatusBar1.Panels[1], "2 Log Entries.");
  EXPECT_EQ(ReadFile(app.Home / "LogTreeView.log"), "beta.zip\r\n\tCTF-Beta.ut2\r\n");
  EXPECT_TRUE(app.Dialogs.Errors.empty());
}

TEST_F(LogViewTest, SortOrdersEveryLevelAndARefreshRestoresLogOrder) {
  // Log order is beta.zip first, then alpha.zip.
  installlog::SaveInstallLog(LogPath(), {kRecord2, kRecord1});
  TForm1& form = StartOnLogTab();
  // In log order, {1, 1} is alpha.zip's second file.
  form.TreeView1.Selected = {1, 1};  // alpha.zip / Zeta.utx
  form.Sort1Click();
  EXPECT_EQ(Texts(form.TreeView1.Items), (std::vector<std::string>{"alpha.zip", "beta.zip"}));
  EXPECT_EQ(Texts(form.TreeView1.Items[0].Children),
            (std::vector<std::string>{"Beta.uax", "DM-Alpha.ut2", "Zeta.utx"}));
  ASSERT_NE(form.TreeView1.SelectedNode(), nullptr);
  EXPECT_EQ(form.TreeView1.SelectedNode()->Text, "Zeta.utx");  // the selection follows its node

  form.Expandall1Click();
  EXPECT_TRUE(form.TreeView1.Items[0].Expanded && form.TreeView1.Items[1].Expanded);
  form.Collapseall1Click();
  EXPECT_FALSE(form.TreeView1.Items[0].Expanded || form.TreeView1.Items[1].Expanded);

  // A refresh rebuilds from the log, so the sort is lost; the first 10 characters of the file are
  // "beta.zip\r\n".
  form.PageControl1Change();
  app.WaitForWorkers();
  EXPECT_EQ(Texts(form.TreeView1.Items), (std::vector<std::string>{"beta.zip", "alpha.zip"}));
  EXPECT_EQ(ReadFile(app.Home / "LogTreeView.log").substr(0, 10), "beta.zip\r\n");
}

TEST_F(LogViewTest, DetailPanelShowsTheInstalledState) {
  // The same time that kRecord1 logs for DM-Alpha.ut2, so this file is unchanged since its
  // install.
  const int64_t entryTime = dates::ToUnixTime(dates::FromParts(2003, 1, 2, 10, 20, 30));
  WriteFileWithTime(app.Game / "Maps/DM-Alpha.ut2", "12345", entryTime);
  WriteFileWithTime(app.Game / "Textures/Zeta.utx", "newer", entryTime + 3600);  // replaced since
  installlog::SaveInstallLog(LogPath(), {kRecord1, kRecord2});
  TForm1& form = StartOnLogTab();

  form.TreeView1.Selected = {0, 0};
  form.TreeView1Change();
  // The folder comes from the extension: .ut2 gives Maps, .utx Textures and .uax Sounds. Edit2 is
  // the logged time, Edit3 the file's time on disk, Edit4 its size ("12345" is 5 bytes), and
  // Label7 is "true" only for the unchanged file.
  EXPECT_EQ(form.Edit1, "Maps");
  EXPECT_EQ(form.Edit2, "01/02/2003 10:20:30");
  EXPECT_EQ(form.Edit3, "01/02/2003 10:20:30");
  EXPECT_EQ(form.Edit4, "5");
  EXPECT_EQ(form.Label7, "true");

  form.TreeView1.Selected = {0, 1};
  form.TreeView1Change();
  EXPECT_EQ(form.Edit1, "Textures");
  // The replaced file's disk time is one hour after its logged 10:20:32 entry time, and it reports
  // "false".
  EXPECT_EQ(form.Edit3, "01/02/2003 11:20:30");
  EXPECT_EQ(form.Label7, "false");

  form.TreeView1.Selected = {0, 2};  // Beta.uax is missing from the game
  form.TreeView1Change();
  EXPECT_EQ(form.Edit1, "Sounds");
  EXPECT_EQ(form.Edit3, "");
  EXPECT_EQ(form.Edit4, "0");
  EXPECT_EQ(form.Label7, "false");

  form.TreeView1.Selected = {0};  // an archive node clears everything
  form.TreeView1Change();
  EXPECT_EQ(form.Edit1 + form.Edit2 + form.Edit3 + form.Edit4 + form.Label7, "");
}

TEST_F(LogViewTest, TwoRecordsOfOneArchiveTakeTheirDetailsFromTheOlder) {
  // A second record for alpha.zip, with a later date.
  const std::string newer = "DM-Alpha.ut2\t06/07/2003 08:00:00\talpha.zip\t06/07/2003\t";
  installlog::SaveInstallLog(LogPath(), {kRecord1, newer});
  TForm1& form = StartOnLogTab();
  ASSERT_EQ(Texts(form.TreeView1.Items), (std::vector<std::string>{"alpha.zip", "alpha.zip"}));
  form.TreeView1.Selected = {1, 0};
  form.TreeView1Change();
  // Details for a file of the second alpha.zip come from the first record's time.
  EXPECT_EQ(form.Edit2, "01/02/2003 10:20:30");
}

TEST_F(LogViewTest, DetailsOfALogFromAnotherLocaleAndOfAFolderOutsideTheGame) {
  const int64_t entryTime = dates::ToUnixTime(dates::FromParts(2003, 1, 2, 10, 20, 30));
  WriteFileWithTime(app.Game / "Maps/DM-Alpha.ut2", "12345", entryTime);
  WriteFileWithTime(app.Game / "Textures/Zeta.utx", "zeta", entryTime + 2);
  // Written while the dates were ISO 8601.
  installlog::SaveInstallLog(
      LogPath(), {"DM-Alpha.ut2\t2003-01-02 10:20:30\talpha.zip\t2003-02-03\tZeta.utx\t2003-01-02 10:20:32\t"});
  ini::IniFile settings(app.Home / "Settings.ini");
  // Points .utx files to a folder outside the game, so Zeta.utx gets no disk time and the status
  // bar warns.
  settings.WriteString("Folders", ".utx", "../Textures");
  settings.UpdateFile();
  TForm1& form = StartOnLogTab();

  form.TreeView1.Selected = {0, 0};
  form.TreeView1Change();
  EXPECT_EQ(form.Label7, "true");

  form.TreeView1.Selected = {0, 1};
  form.TreeView1Change();
  EXPECT_EQ(form.Edit3, "");
  EXPECT_EQ(form.Label7, "false");
  EXPECT_NE(form.StatusBar1.Panels[0].find("leads outside the game folder"), std::string::npos)
      << form.StatusBar1.Panels[0];
}

TEST_F(LogViewTest, UninstallArchiveRemovesAPacksFilesAndRecordButKeepsAFileAnotherRecordShares) {
  // A texture pack: no map, its first file heads nothing but its archive.
  const std::string pack =
      "Rocks.utx\t01/02/2003 10:20:30\trocks.zip\t01/02/2003\tMoss.utx\t01/02/2003\tShared.uax\t01/02/2003\t";
  // other lists Shared.uax as well, so uninstalling rocks.zip must keep that file.
  const std::string other = "DM-Gamma.ut2\t01/02/2003\tgamma.zip\t01/02/2003\tShared.uax\t01/02/2003\t";
  installlog::SaveInstallLog(LogPath(), {kRecord1, pack, other});
  for (const char* f : {"Textures/Rocks.utx", "Textures/Moss.utx", "Sounds/Shared.uax", "Maps/DM-Gamma.ut2"})
    WriteFile(app.Game / f, "x");
  TForm1& form = StartOnLogTab();
  ASSERT_EQ(form.TreeView1.Items[1].Text, "rocks.zip");

  // Nothing is selected, so the status bar asks for a selection.
  form.Run(&TForm1::UninstallArchive1Click);  // nothing selected
  EXPECT_EQ(form.StatusBar1.Panels[0], "Select Archive to Uninstall.");

  // A file node stands for its archive; No keeps everything.
  form.TreeView1.Selected = {1, 1};
  // No answers are queued, so the question is answered no and nothing is removed.
  form.Run(&TForm1::UninstallArchive1Click);
  EXPECT_EQ(form.StatusBar1.Panels[0], "rocks.zip was not Uninstalled.");
  ASSERT_EQ(app.Dialogs.Questions.size(), 1u);
  EXPECT_EQ(app.Dialogs.Questions[0].text, "Are you sure you want to Uninstall rocks.zip ?");
  // The list of files to delete leaves out Shared.uax, which another record also lists.
  EXPECT_EQ(app.Dialogs.Questions[0].details, "These files will be deleted:\nRocks.utx\nMoss.utx");
  EXPECT_TRUE(Exists(app.Game / "Textures/Rocks.utx"));

  form.TreeView1.Selected = {1};
  app.Dialogs.Answers = {true};
  form.Run(&TForm1::UninstallArchive1Click);
  // Deletion runs on workers, so results are checked after they finish.
  app.WaitForWorkers();
  EXPECT_EQ(form.StatusBar1.Panels[0], "rocks.zip Uninstalled.");
  EXPECT_TRUE(form.LastOutcome.Succeeded());
  EXPECT_FALSE(Exists(app.Game / "Textures/Rocks.utx"));
  EXPECT_FALSE(Exists(app.Game / "Textures/Moss.utx"));
  EXPECT_TRUE(Exists(app.Game / "Sounds/Shared.uax"));
  EXPECT_TRUE(Exists(app.Game / "Maps/DM-Gamma.ut2"));
  // Only the pack's record leaves the log, and the tree is rebuilt without rocks.zip.
  EXPECT_EQ(textlines::LoadFromFile(LogPath()), (std::vector<std::string>{kRecord1, other}));
  EXPECT_EQ(Texts(form.TreeView1.Items), (std::vector<std::string>{"alpha.zip", "gamma.zip"}));
}
