// The windows under Qt's offscreen platform, through the real Qt path (the
// event loop runs the workers' steps, the progress window is a real modal
// dialog, the tree a real tree view):
//   - installing the 100-archive benchmark set from the Archives tab, next
//     to corvane-cli's `install --all` of the same set;
//   - the Install Log tab over 5,000 and 30,000 records of 10 files, from
//     the refresh to the filled tree view, next to reading the log alone.
//
//   scripts/bench.sh gui [DATA_FOLDER] [ROUNDS]
//
// The archives are those of bench_install (made once in DATA_FOLDER).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "InstallSet.h"
#include "LogSet.h"
#include "WindowProgram.h"
#include "demo/DemoGame.h"
#include "log/InstallLog.h"
#include "platform/LocalDates.h"
#include "platform/MainThread.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "settings/ShippedSettings.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtMainThread.h"

namespace fs = std::filesystem;
using benchwindow::Clock;

namespace {

using benchwindow::Fail;
using benchwindow::Median;
using benchwindow::Seconds;

// Built as the program builds it, with its first events handled.
struct Program : benchwindow::Program {
  Program(const std::string& home, const registry::Registry& reg) : benchwindow::Program(home, reg) {
    QCoreApplication::processEvents();
  }
};

double TimeGuiInstall(const std::string& archives) {
  TempDir dir;
  demo::DemoLayout layout = demo::MakeDemoGame(dir.Path(), ShippedSettingsIni());
  registry::WineRegistry reg(layout.winePrefix);
  Program program(layout.home, reg);
  TForm1& form = program.form;
  form.Settings.ZipFolder = archives;
  if (std::system("sync") != 0) Fail("sync failed");
  auto start = Clock::now();
  form.PageControl1.ActiveIndex = kTabArchives;
  program.window->Act(&TForm1::PageControl1Change);
  program.window->Act(&TForm1::InstallallZips1Click);
  program.RunUntil([&] { return form.InstallerState == 0; });
  const double seconds = Seconds(start);
  std::vector<std::string> log;
  installlog::LoadInstallLog(form.InstallLogPath(), log);
  if (log.size() != static_cast<size_t>(benchset::kArchives) || !form.LastOutcome.Succeeded())
    Fail("the window's install run did not install every archive");
  return seconds;
}

double TimeCliInstall(const std::string& archives) {
  TempDir dir;
  demo::DemoLayout layout = demo::MakeDemoGame(dir.Path(), ShippedSettingsIni());
  const std::string command = std::string("'") + CORVANE_CLI + "' --home '" + layout.home + "' --wine-prefix '" +
                              layout.winePrefix + "' --archives '" + archives + "' --yes install --all 2>/dev/null";
  if (std::system("sync") != 0) Fail("sync failed");
  auto start = Clock::now();
  if (std::system(command.c_str()) != 0) Fail("corvane-cli install --all failed");
  return Seconds(start);
}

void BenchLogTab(int records) {
  TempDir home, game;
  WriteFile(home / "Settings.ini", ShippedSettingsIni());
  installlog::SaveInstallLog(home / "UT2K3Install.log", benchlog::LogOf(records));
  FakeRegistry reg;
  reg.InstallUT2003(game.Path());
  Program program(home.Path(), reg);
  TForm1& form = program.form;
  std::vector<double> tab, read;
  for (int round = 0; round < 3; ++round) {
    auto readStart = Clock::now();
    std::vector<std::string> lines;
    installlog::LoadInstallLog(form.InstallLogPath(), lines);
    read.push_back(Seconds(readStart));

    form.PageControl1.ActiveIndex = kTabAll;
    program.window->Act(&TForm1::PageControl1Change);
    auto start = Clock::now();
    form.PageControl1.ActiveIndex = kTabInstallLog;
    program.window->Act(&TForm1::PageControl1Change);
    program.RunUntil([&] { return form.LogViewState == 0; });
    tab.push_back(Seconds(start));
    if (form.TreeView1.NodeCount() != records * 11) Fail("the tree holds too few nodes");
  }
  std::printf(
      "Install Log tab, %d records x 10 files: refresh to filled tree view %.3f s (median of 3); "
      "reading the log alone %.3f s\n",
      records, Median(tab), Median(read));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  mainthread::MarkMainThread();
  dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
  std::string data = argc > 1 ? argv[1] : (fs::path(argv[0]).parent_path() / "bench-install-data").string();
  data = text::IncludeTrailingDelimiter(fs::absolute(data).string());
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string archives = data + "archives/";

  BenchLogTab(5000);
  BenchLogTab(30000);

  benchset::MakeArchives(archives);
  TimeCliInstall(archives);  // warms the page cache
  std::vector<double> gui, cli;
  for (int round = 0; round < rounds; ++round) {
    gui.push_back(TimeGuiInstall(archives));
    cli.push_back(TimeCliInstall(archives));
    std::printf("round %d: windows %.2f s, corvane-cli %.2f s, ratio %.2f\n", round + 1, gui.back(), cli.back(),
                gui.back() / cli.back());
  }
  const double a = Median(gui), b = Median(cli);
  std::printf(
      "Installing %d archives from the Archives tab: windows (offscreen) %.2f s, corvane-cli %.2f s (medians), "
      "ratio %.2f (goal <= 1.1)\n",
      benchset::kArchives, a, b, a / b);
  return 0;
}
