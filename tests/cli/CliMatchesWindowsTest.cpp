// The same operation through the window classes and through corvane-cli
// gives the same status texts and leaves the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/CliRunner.h"
#include "lists/GridHelpers.h"
#include "platform/MainThread.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/TextLines.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"

namespace {

// The main window over a demo game, driven as the windows drive it.
class DemoWindow {
 public:
  // The thread is marked as main and dispatching is routed to queue_ before the form is built, so
  // any work the form posts during construction and FormShow lands in queue_.
  explicit DemoWindow(const DemoFixture& demo) : registry_(demo.Prefix) {
    mainthread::MarkMainThread();
    mainthread::SetDispatcher(&queue_);
    Form = std::make_unique<TForm1>(demo.Home, registry_, Dialogs);
    Form->CreateSecondaryForms();
    Form->StringGrid1.Height = 9 + 18 * 2;  // as the command line sizes it
    Form->FormShow();
  }
  ~DemoWindow() {
    // Outstanding workers finish before the form is destroyed, and the dispatcher is detached
    // last, so no queued task runs against a destroyed form or queue.
    queue_.WaitForWorkers();
    Form.reset();
    mainthread::SetDispatcher(nullptr);
  }
  void Show(int tab) {
    Form->SelectTab(tab);
    // Waiting lets the grid and status bar hold the tab's finished contents before they are read.
    queue_.WaitForWorkers();
  }
  void Select(const std::string& name) {
    // Row 0 is skipped as the heading and column 1 holds the name; if several rows match, the last
    // one stays selected.
    for (int r = 1; r < FirstEmptyRow(Form->StringGrid1); ++r)
      if (Form->StringGrid1.Cell(1, r) == name) Form->StringGrid1.Row = r;
  }
  void Click(void (TForm1::*handler)()) {
    Form->Run(handler);
    queue_.WaitForWorkers();
  }
  // The two status-bar panels, each ending in a newline, in the form the command line writes to
  // stderr.
  std::string Status() const { return Form->StatusBar1.Panels[0] + "\n" + Form->StatusBar1.Panels[1] + "\n"; }
  std::string Rows() const {
    std::vector<std::string> lines;
    // The grid rows up to the first empty one, one per line, to compare with a command's stdout.
    GridToLines(lines, FirstEmptyRow(Form->StringGrid1), Form->StringGrid1);
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }

  // Declared before Dialogs and Form, so it is built first and destroyed after both.
  mainthread::TaskQueue queue_;
  ScriptedDialogs Dialogs{&queue_};
  std::unique_ptr<TForm1> Form;

 private:
  // The constructor's initializer builds it before the body creates Form, and the destructor
  // resets Form explicitly, so the form never outlives it even though it is declared last.
  registry::WineRegistry registry_;
};

}  // namespace

TEST(CliMatchesWindows, MapViews) {
  DemoFixture demo;
  DemoWindow window(demo);
  window.Show(kFirstTypeTab + 1);  // CTF
  // The lower-case filter selects the same maps as the CTF tab, and stdout and stderr must equal
  // the grid rows and status panels.
  CliResult cli = demo.Run({"maps", "ctf"});
  EXPECT_EQ(cli.status, 0);
  EXPECT_EQ(cli.out, window.Rows());
  EXPECT_EQ(cli.err, window.Status());
}

TEST(CliMatchesWindows, ArchivesInstallAndLog) {
  // Two separate demo games: a is changed through the window and b through the command line, then
  // their file trees and logs are compared.
  DemoFixture a, b;
  {
    DemoWindow window(a);
    window.Show(kTabArchives);
    window.Click(&TForm1::InstallallZips1Click);
    // The damaged archive's error box, then the run's list of what failed.
    ASSERT_EQ(window.Dialogs.Messages.size(), 2u);
    EXPECT_EQ(window.Dialogs.Messages[1].rfind("Installing met these problems:\nDamaged.zip: ", 0), 0u);
  }
  // The same install-all through the command line exits with 1 because of the damaged archive.
  CliResult cli = b.Run({"install", "--all"});
  EXPECT_EQ(cli.status, 1);
  EXPECT_NE(cli.err.find("Damaged.zip encountered some errors."), std::string::npos);
  EXPECT_NE(cli.err.find("Installing met these problems:\nDamaged.zip: DM-Broken.ut2 was not installed in "),
            std::string::npos)
      << cli.err;
  EXPECT_NE(cli.err.find("Installing Finnished."), std::string::npos);
  EXPECT_EQ(FileTree(a.Game), FileTree(b.Game));
  // Only the first tab-separated field of each log line is compared.
  auto names = [](const std::string& home) {
    std::vector<std::string> fields;
    for (const auto& line : textlines::LoadFromFile(home + "UT2K3Install.log"))
      fields.push_back(text::Split(line, '\t')[0]);
    return fields;
  };
  EXPECT_EQ(names(a.Home), names(b.Home));

  // A fresh window on a shows the log tab; its status must equal what log prints on stderr for b.
  DemoWindow window(a);
  window.Show(kTabInstallLog);
  CliResult log = b.Run({"log"});
  EXPECT_EQ(log.status, 0);
  EXPECT_NE(log.out.find("DM-Plain.zip\n\tDM-Plain.ut2\n\tPlainTex.utx\n\tReadme-Plain.txt\n"), std::string::npos);
  EXPECT_EQ(log.err, window.Status());
}

TEST(CliMatchesWindows, CacheConversion) {
  DemoFixture a, b;
  {
    DemoWindow window(a);
    window.Show(kTabCache);
    window.Click(&TForm1::ConvertallFiles1Click);
    window.Click(&TForm1::RemovePartialDownloads1Click);
  }
  CliResult convert = b.Run({"cache", "convert", "--all"});
  EXPECT_EQ(convert.status, 0);
  // Both cache files convert, and the Cache then lists no files.
  EXPECT_EQ(convert.err, "2 out of 2 Converted.\n0 Files Found.\n");
  CliResult partial = b.Run({"cache", "remove-partial"});
  EXPECT_EQ(partial.err, "1 out of 1 Removed.\n0 Files Found.\n");
  EXPECT_EQ(FileTree(a.Game), FileTree(b.Game));
}

TEST(CliMatchesWindows, RenamingAndDeletion) {
  DemoFixture a, b;
  std::string windowStatus;
  {
    DemoWindow window(a);
    window.Show(kTabAll);
    window.Click(&TForm1::RenameMaps1Click);
    window.Select("DM-Antalus.ut2");
    // Answers the delete confirmation with yes.
    window.Dialogs.Answers = {true};
    window.Click(&TForm1::DeleteMap1Click);
    windowStatus = window.Status();
  }
  EXPECT_EQ(b.Run({"rename", "--all"}).status, 0);
  CliResult declined = b.Run({"delete-map", "DM-Antalus.ut2"});  // no terminal: No
  EXPECT_EQ(declined.status, 1);
  EXPECT_NE(declined.err.find("DM-Antalus.ut2 not Deleted."), std::string::npos);
  CliResult deleted = b.Run({"--yes", "delete-map", "DM-Antalus.ut2"});
  EXPECT_EQ(deleted.status, 0);
  // The command's stderr holds the window's status text from after its delete.
  EXPECT_NE(deleted.err.find(windowStatus), std::string::npos);
  EXPECT_EQ(FileTree(a.Game), FileTree(b.Game));
  EXPECT_TRUE(Exists(b.Game + "Maps/DM-Deck17.ut2"));
}

TEST(CliMatchesWindows, SettingsAndTypes) {
  DemoFixture demo;
  CliResult added = demo.Run({"types", "add", "ONS", "Onslaught"});
  EXPECT_EQ(added.status, 0);
  EXPECT_NE(demo.Run({"types"}).out.find("AS\tAssault\nONS\tOnslaught\n"), std::string::npos);
  EXPECT_EQ(demo.Run({"types", "delete", "ons"}).status, 0);
  // The lower-case name deleted ONS; deleting it a second time is a usage error with status 2.
  EXPECT_EQ(demo.Run({"types", "delete", "ons"}).status, 2);

  CliResult set = demo.Run({"settings", "InstallOlder=1", "CacheRemove=0"});
  EXPECT_EQ(set.status, 0);
  EXPECT_NE(set.err.find("Note: This will allow overwriting of newer files!"), std::string::npos);
  std::string shown = demo.Run({"settings"}).out;
  EXPECT_NE(shown.find("InstallOlder=1\n"), std::string::npos);
  EXPECT_NE(shown.find("CacheRemove=0\n"), std::string::npos);
  EXPECT_EQ(demo.Run({"settings", "Nope=1"}).status, 2);
  CliResult missing = demo.Run({"settings", "Game=ut"});  // only the other game is installed
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Can't find Unreal Tournament installed on your system."), std::string::npos);
}

TEST(CliMatchesWindows, ArchiveWindowsAndSearch) {
  DemoFixture demo;
  CliResult info = demo.Run({"zip-info", "DM-Plain.zip"});
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.out.substr(0, info.out.find('\t')), "DM-Plain.ut2");
  // Three newlines: one line per entry of the archive.
  EXPECT_EQ(std::count(info.out.begin(), info.out.end(), '\n'), 3);

  CliResult found = demo.Run({"find-map", "DM"});
  EXPECT_EQ(found.status, 0);
  EXPECT_NE(found.err.find("Found 3 Map Names Containg DM."), std::string::npos);

  CliResult list = demo.Run({"save-list", demo.Dir / "ctf.mps", "CTF"});
  EXPECT_EQ(list.status, 0);
  CliResult reopened = demo.Run({"list", demo.Dir / "ctf.mps"});
  // The reopened list prints the same rows as the CTF-filtered map view.
  EXPECT_EQ(reopened.out, demo.Run({"maps", "CTF"}).out);

  CliResult removed = demo.Run({"--yes", "delete-archive", "NotAnArchive.zip"});
  EXPECT_EQ(removed.status, 0);
  EXPECT_FALSE(Exists(demo.Archives + "NotAnArchive.zip"));
  EXPECT_EQ(demo.Run({"delete-archive", "NoSuch.zip"}).status, 2);
}

TEST(CliMatchesWindows, RelativePathsAreStoredInFullAndOddNamesStayInTheirColumns) {
  DemoFixture demo;
  ASSERT_EQ(demo.Run({"save-list", demo.Dir / "ctf.mps", "CTF"}).status, 0);
  // Run from demo.Dir, ./sub/../ctf.mps resolves to demo.Dir/ctf.mps, and Settings.ini stores that
  // full path with a CRLF ending.
  ASSERT_EQ(demo.Run({"list", "./sub/../ctf.mps"}, demo.Dir.Path()).status, 0);
  EXPECT_NE(ReadFile(demo.Home + "Settings.ini").find("ListViewFile=" + demo.Dir / "ctf.mps" + "\r\n"),
            std::string::npos);

  TempDir work;
  ASSERT_EQ(RunCli({"make-demo", "game"}, work.Path()).status, 0);
  const std::string settings = ReadFile(work / "game/home/Settings.ini");
  // make-demo given a relative folder still writes absolute paths into the settings.
  EXPECT_NE(settings.find("=" + work / "game/"), std::string::npos) << settings;
  EXPECT_EQ(settings.find("=game/"), std::string::npos) << settings;

  WriteFile(demo.Archives + "Odd.zip",
            zipfixture::MakeZip({{"Tab\tName.utx", "x"}, {"Line\nBreak.utx", "y"}, {"Back\\slash.utx", "z"}}));
  CliResult info = demo.Run({"zip-info", "Odd.zip"});
  EXPECT_EQ(info.status, 0);
  std::vector<std::string> rows;
  std::istringstream lines(info.out);
  for (std::string line; std::getline(lines, line);) rows.push_back(line.substr(0, line.find('\t')));
  // Tabs and newlines in names are escaped as \t and \n, so each entry stays on one line with its
  // name in the first column; the backslash name shows only the part after the backslash.
  EXPECT_EQ(rows, (std::vector<std::string>{"Tab\\tName.utx", "Line\\nBreak.utx", "slash.utx"}));
}
