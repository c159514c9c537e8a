// The Install Log tab over logs of 5,000 and 20,000 records of 10 files,
// each figure beside its baseline from the same run:
//   - from the refresh of the tab to the filled tree, in a shown window
//     under Qt's offscreen platform (the event loop runs the build's steps
//     inside the real modal progress window), against a plain C program
//     that reads the same log and writes the same tree text to /dev/null;
//     beside it, the time until LogTreeView.log is written too (the build
//     writes it after the tree is shown);
//   - with 20,000 records, the program started in a child process on the
//     Install Log tab: from its start (before exec) to the shown window
//     with the filled tree, and its peak memory (ru_maxrss from wait4),
//     beside the same window over an empty log and the C program's peak.
//
//   scripts/bench.sh log_tab [ROUNDS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogSet.h"
#include "WindowProgram.h"
#include "platform/LocalDates.h"
#include "platform/MainThread.h"
#include "settings/ShippedSettings.h"
#include "settings/WindowLayout.h"
#include "support/TestEnv.h"
#include "ui/LogViewThread.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtMainThread.h"

namespace {

using benchwindow::Clock;

using benchwindow::Fail;
using benchwindow::Median;
using benchwindow::Program;
using benchwindow::Seconds;

// The build has ended and the window shows its tree.
void RunUntilTreeShown(Program& program) {
  program.RunUntil([&] { return program.form.LogViewState == 0; });
  program.window->repaint();
}

void CheckTree(const Program& program, int nodes) {
  const int held = program.form.TreeView1.NodeCount();
  if (held != nodes) Fail("the tree holds " + std::to_string(held));
}

// A program folder with the shipped settings and a log of that many records
// (none: no log).
struct LogHome {
  explicit LogHome(int records, bool startOnLogTab = false) {
    WriteFile(home / "Settings.ini", ShippedSettingsIni());
    // Written record by record, as SaveInstallLog writes them: the
    // benchmark stays small before it starts the children whose peak
    // memory it reads (Linux counts the parent's peak in a child's).
    if (records > 0) {
      std::ofstream log(Log(), std::ios::binary);
      for (int r = 0; r < records; ++r) log << benchlog::Record(r) << "\r\n";
    }
    if (startOnLogTab) {
      WindowLayout layout;
      layout.stored = true;
      layout.width = 900;
      layout.height = 600;
      layout.tab = kTabInstallLog;
      WriteWindowLayout(home.Path(), layout);
    }
  }
  std::string Log() const { return home / "UT2K3Install.log"; }
  TempDir home, game;
};

struct ChildRun {
  std::string out;  // what it printed
  long peakKb = 0;
};

// Runs a program with its output in a file; its peak memory comes from
// wait4. For the peak a plain fork (not vfork, which posix_spawn uses)
// gives the child only this process's anonymous pages to count before its
// exec. Where only the time counts, posix_spawn: a fork would leave every
// page of this process copy-on-write, and the window's next refresh, timed
// right after, would pay a page fault for each page it writes.
ChildRun Run(const std::vector<std::string>& args, bool forPeak = true) {
  TempDir dir;
  const std::string outPath = dir / "out";
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  pid_t pid = -1;
  if (forPeak) {
    pid = fork();
    if (pid == 0) {
      const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::dup2(out, 1) < 0) ::_exit(127);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  } else {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  if (pid < 0) Fail("cannot start " + args[0]);
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail(args[0] + " failed");
  std::ifstream in(outPath);
  ChildRun run;
  std::getline(in, run.out);
  run.peakKb = usage.ru_maxrss;
  return run;
}

// This process's anonymous resident memory, which a child forked now
// counts as part of its own peak.
long OwnAnonKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("RssAnon:", 0) == 0) return std::atol(line.c_str() + 8);
  return 0;
}

std::string Baseline() { return std::string(CORVANE_BASELINE_DIR) + "log_tree"; }

void CompareWithC(int records, int rounds) {
  LogHome h(records);
  FakeRegistry reg;
  reg.InstallUT2003(h.game.Path());
  Program program(h.home.Path(), reg, kTabAll);
  program.RunUntil([] { return true; });
  TForm1& form = program.form;
  std::vector<double> tab, written, c;
  for (int round = 0; round < rounds; ++round) {
    c.push_back(std::atof(Run({Baseline(), h.Log(), "/dev/null"}, false).out.c_str()));

    form.PageControl1.ActiveIndex = kTabAll;
    program.window->Act(&TForm1::PageControl1Change);
    QCoreApplication::processEvents();
    auto start = Clock::now();
    form.PageControl1.ActiveIndex = kTabInstallLog;
    program.window->Act(&TForm1::PageControl1Change);
    RunUntilTreeShown(program);
    tab.push_back(Seconds(start));
    // The build's thread writes LogTreeView.log after handing the tree over.
    program.form.LogViewRun->Join();
    written.push_back(Seconds(start));
    CheckTree(program, records * 11);
  }
  const double a = Median(tab), b = Median(c), w = Median(written);
  std::printf(
      "Install Log tab, %d records x 10 files: refresh to filled tree %.4f s, plain C program %.4f s "
      "(medians of %d), ratio %.2f (goal <= 2); to LogTreeView.log written as well %.4f s, ratio %.2f\n",
      records, a, b, rounds, a / b, w, w / b);
}

// In the child: the program started on the Install Log tab; prints the
// seconds from the parent's clock reading before the start to the shown
// window with its tree.
int ChildMain(int argc, char** argv) {
  if (argc != 6) return 2;
  const std::string home = argv[2], game = argv[3];
  const int nodes = std::atoi(argv[4]);
  const Clock::time_point start{Clock::duration{std::atoll(argv[5])}};
  QApplication app(argc, argv);
  mainthread::MarkMainThread();
  dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
  FakeRegistry reg;
  reg.InstallUT2003(game);
  Program program(home, reg, kTabInstallLog);
  RunUntilTreeShown(program);
  const double seconds = Seconds(start);
  CheckTree(program, nodes);
  if (program.form.PageControl1.ActiveIndex != kTabInstallLog || !program.window->isVisible()) return 1;
  std::printf("%.4f\n", seconds);
  std::fflush(stdout);
  std::_Exit(0);
}

void StartShown(int records, int rounds) {
  LogHome full(records, true), empty(0, true);
  auto child = [](const LogHome& h, int nodes) {
    const std::string now = std::to_string(Clock::now().time_since_epoch().count());
    return Run({"/proc/self/exe", "--child", h.home.Path(), h.game.Path(), std::to_string(nodes), now});
  };
  std::vector<double> shown, bare;
  long peak = 0, barePeak = 0;
  for (int round = 0; round < rounds; ++round) {
    ChildRun run = child(full, records * 11);
    shown.push_back(std::atof(run.out.c_str()));
    peak = std::max(peak, run.peakKb);
    ChildRun none = child(empty, 0);
    bare.push_back(std::atof(none.out.c_str()));
    barePeak = std::max(barePeak, none.peakKb);
  }
  const long cPeak = Run({Baseline(), full.Log(), "/dev/null"}).peakKb;
  std::printf(
      "Started on the Install Log tab with %d records: start to shown window with its tree %.3f s (median of %d; "
      "goal < 0.4 s), with an empty log %.3f s; peak memory %.1f MB (goal < 80 MB), with an empty log %.1f MB, "
      "the plain C program %.1f MB (each counts the %.1f MB this benchmark held when it started them)\n",
      records, Median(shown), rounds, Median(bare), peak / 1024.0, barePeak / 1024.0, cPeak / 1024.0,
      OwnAnonKb() / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1 && std::string(argv[1]) == "--child") return ChildMain(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  double load[3] = {};
  if (getloadavg(load, 3) == 3) std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  // The children first, while this process is still small.
  StartShown(20000, rounds);
  QApplication app(argc, argv);
  mainthread::MarkMainThread();
  dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
  CompareWithC(5000, rounds);
  CompareWithC(20000, rounds);
  return 0;
}
