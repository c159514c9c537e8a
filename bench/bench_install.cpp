// Installing 100 realistic archives into an empty game folder, next to
// Info-ZIP's `unzip -o -j -qq` of the same archives into one folder; the
// same install of 100 small archives into a game whose install log already
// holds 5,000 or 20,000 records, next to the same install with an empty log;
// the Install Log tab over a log of 5,000 records of 10 files each; and the
// cost of the run lock: the first install of the 100 archives with the lock
// taken by the run, next to the same install while this process already
// holds it (so the run only counts itself in), and one take and release of
// the lock on its own.
//
//   scripts/bench.sh install [DATA_FOLDER] [ROUNDS]   (installs unzip when missing)
//   build-bench/bench_install [DATA_FOLDER] [ROUNDS] [view|log|install|lock|receipts]
//
// `receipts`: the first install of the 100 archives with install receipts
// next to the same install without them, and the uninstall of an archive
// of 1,000 files that replaced 500 of the game's.
//
// The archives are made once in DATA_FOLDER (default: a folder beside the
// executable) and reused by later runs.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "InstallSet.h"
#include "Timing.h"
#include "log/InstallLog.h"
#include "log/Receipts.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "platform/RunLock.h"
#include "platform/Text.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"
#include "ui/TForm11.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using benchset::kArchives;
using benchset::MakeArchives;

struct InstallTimes {
  double first = 0, second = 0;
};

// The first install into an empty game, then the same archives again into
// the same game (every file already there and kept).
// With `lockHeld` this process holds the program folder's run lock
// before the runs start, so that they never take it themselves.
InstallTimes TimeCorvane(const std::string& archives, bool lockHeld = false) {
  AppFixture app;
  app.WriteShippedSettings();
  app.MakeGameFolders();
  app.Registry.InstallUT2003(app.Game.Path());
  TForm1& form = app.Start(false);
  runlock::RunLock held(app.Home.Path(), "benchmarking");
  if (lockHeld && !held.TryAcquire()) {
    std::fprintf(stderr, "the run lock could not be taken\n");
    std::exit(1);
  }
  std::vector<std::string> paths;
  for (int n = 0; n < kArchives; ++n) paths.push_back(archives + "pack" + std::to_string(n) + ".zip");
  InstallTimes times;
  for (double* slot : {&times.first, &times.second}) {
    RunShell("sync");
    auto start = Clock::now();
    form.StartInstallRun(paths);
    // A loaded machine may take longer than one wait allows.
    do app.WaitForWorkers();
    while (form.InstallerState != 0);
    *slot = Seconds(start);
    std::vector<std::string> log;
    installlog::LoadInstallLog(form.InstallLogPath(), log);
    if (log.size() != static_cast<size_t>(kArchives) || !app.Dialogs.Messages.empty() || !app.Dialogs.Errors.empty() ||
        form.StatusBar1.Panels[0] != "Installing Finnished.") {
      std::fprintf(stderr, "the install run did not install every archive: %zu records, status \"%s\"%s%s\n",
                   log.size(), form.StatusBar1.Panels[0].c_str(), app.Dialogs.Messages.empty() ? "" : ", message: ",
                   app.Dialogs.Messages.empty() ? "" : app.Dialogs.Messages[0].c_str());
      std::exit(1);
    }
  }
  return times;
}

// Another extractor over every archive into one new folder; `command`
// takes the archive as "$f" and the folder as "$out".
double TimeExtractor(const std::string& archives, const std::string& command) {
  TempDir out;
  RunShell("sync");
  auto start = Clock::now();
  RunShell("cd '" + archives + "' && out='" + out.Path() + "' && for f in pack*.zip; do " + command +
           " || exit 1; done");
  return Seconds(start);
}

double TimeUnzip(const std::string& archives) { return TimeExtractor(archives, "unzip -o -j -qq \"$f\" -d \"$out\""); }

double TimeBsdtar(const std::string& archives) { return TimeExtractor(archives, "bsdtar -x -f \"$f\" -C \"$out\""); }

// The Install Log tab over 5,000 records of 10 files: from the refresh to
// the filled tree.
void BenchLogView() {
  AppFixture app;
  app.WriteShippedSettings();
  app.MakeGameFolders();
  app.Registry.InstallUT2003(app.Game.Path());
  std::vector<std::string> log;
  for (int r = 0; r < 5000; ++r) {
    std::string record = "DM-Record" + std::to_string(r) + ".ut2\t01/02/2003 10:20:30\tarchive" + std::to_string(r) +
                         ".zip\t02/03/2003 11:22:34\t";
    for (int f = 1; f < 10; ++f)
      record += "Record" + std::to_string(r) + "File" + std::to_string(f) + ".utx\t01/02/2003 10:20:32\t";
    log.push_back(record);
  }
  installlog::SaveInstallLog(app.Home / "UT2K3Install.log", log);
  TForm1& form = app.Start(false);
  int repaints = 0;
  form.Form11->OnRepaint = [&] { ++repaints; };
  std::vector<double> times;
  for (int round = 0; round < 3; ++round) {
    repaints = 0;
    auto start = Clock::now();
    form.SelectTab(kTabInstallLog);
    app.WaitForWorkers();
    times.push_back(Seconds(start));
    if (form.TreeView1.NodeCount() != 5000 * 11) {
      std::fprintf(stderr, "the tree holds %d nodes\n", form.TreeView1.NodeCount());
      std::exit(1);
    }
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "Install Log tab, 5,000 records x 10 files: refresh to filled tree %.3f s (median of 3, best %.3f s); "
      "%d progress repaints per build\n",
      times[1], times[0], repaints);
}

// 100 small archives (a map, a texture and a readme): the install log's
// share of the run shows more than with the big set.
void MakeSmallArchives(const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (int n = 0; n < kArchives; ++n) {
    const std::string path = folder + "small" + std::to_string(n) + ".zip";
    if (std::filesystem::exists(path)) continue;
    const std::string tag = std::to_string(n);
    const int64_t time = 1041499230 + n * 86400;
    WriteFile(path,
              zipfixture::MakeZip({{"Maps/DM-Small" + tag + ".ut2", benchset::PackageData(64 << 10, n), time},
                                   {"Textures/Small" + tag + ".utx", benchset::PackageData(16 << 10, n + 500), time},
                                   {"Readme-Small" + tag + ".txt", benchset::ReadmeText(n), time}}));
  }
}

std::vector<std::string> OldRecords(int count) {
  std::vector<std::string> log;
  log.reserve(static_cast<size_t>(count));
  for (int r = 0; r < count; ++r) {
    std::string record = "DM-Old" + std::to_string(r) + ".ut2\t01/02/2003 10:20:30\told" + std::to_string(r) +
                         ".zip\t02/03/2003 11:22:34\t";
    for (int f = 1; f < 6; ++f)
      record += "Old" + std::to_string(r) + "File" + std::to_string(f) + ".utx\t01/02/2003 10:20:32\t";
    log.push_back(record);
  }
  return log;
}

// The processor time of this process (all its threads), in seconds.
double CpuSeconds() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct RunTimes {
  double wall = 0, cpu = 0;
};

RunTimes TimeInstallOverLog(const std::string& archives, int oldRecords) {
  AppFixture app;
  app.WriteShippedSettings();
  app.MakeGameFolders();
  app.Registry.InstallUT2003(app.Game.Path());
  if (oldRecords > 0) installlog::SaveInstallLog(app.Home / "UT2K3Install.log", OldRecords(oldRecords));
  TForm1& form = app.Start(false);
  std::vector<std::string> paths;
  for (int n = 0; n < kArchives; ++n) paths.push_back(archives + "small" + std::to_string(n) + ".zip");
  // A player's log was written long before: on disk, not waiting in the
  // page cache for the run's first synced append to flush it.
  RunShell("sync");
  auto start = Clock::now();
  const double cpuStart = CpuSeconds();
  form.StartInstallRun(paths);
  app.WaitForWorkers();
  const RunTimes times{Seconds(start), CpuSeconds() - cpuStart};
  std::vector<std::string> log;
  installlog::LoadInstallLog(form.InstallLogPath(), log);
  if (log.size() != static_cast<size_t>(kArchives + oldRecords)) {
    std::fprintf(stderr, "the install over a log of %d records did not log every archive\n", oldRecords);
    std::exit(1);
  }
  return times;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BenchLogSize(const std::string& data, int rounds) {
  const std::string archives = data + "small/";
  MakeSmallArchives(archives);
  TimeInstallOverLog(archives, 0);  // warm the page cache
  for (int records : {5000, 20000}) {
    std::vector<double> empty, full, emptyCpu, fullCpu;
    for (int round = 0; round < rounds; ++round) {
      const RunTimes e = TimeInstallOverLog(archives, 0), f = TimeInstallOverLog(archives, records);
      empty.push_back(e.wall);
      emptyCpu.push_back(e.cpu);
      full.push_back(f.wall);
      fullCpu.push_back(f.cpu);
    }
    const double a = Median(full), b = Median(empty);
    // The run is mostly synced writes: on a shared disk single rounds swing
    // widely, and the best round of each shows the code's own difference.
    // The processor time, which waits for the disk do not count in, shows
    // the work that grows with the log.
    const double bestFull = *std::min_element(full.begin(), full.end());
    const double bestEmpty = *std::min_element(empty.begin(), empty.end());
    const double cpuFull = Median(fullCpu), cpuEmpty = Median(emptyCpu);
    std::printf(
        "Installing %d small archives into a log of %d records: %.3f s, into an empty log %.3f s (medians of "
        "%d), ratio %.2f (goal <= 1.05); best rounds %.3f s and %.3f s, ratio %.2f; processor time %.3f s and "
        "%.3f s, ratio %.2f\n",
        kArchives, records, a, b, rounds, a / b, bestFull, bestEmpty, bestFull / bestEmpty, cpuFull, cpuEmpty,
        cpuFull / cpuEmpty);
  }
}

// The first install of the 100 archives with and without the run lock,
// alternating, and the lock's own cost.
void BenchLock(const std::string& archives, int rounds) {
  MakeArchives(archives);
  TimeCorvane(archives);  // warm the page cache
  std::vector<double> locked, unlocked;
  for (int round = 0; round < rounds; ++round) {
    locked.push_back(TimeCorvane(archives).first);
    unlocked.push_back(TimeCorvane(archives, true).first);
  }
  TempDir folder;
  constexpr int kTakes = 2000;
  auto start = Clock::now();
  for (int n = 0; n < kTakes; ++n) {
    runlock::RunLock lock(folder.Path(), "benchmarking");
    if (!lock.TryAcquire()) std::exit(1);
  }
  const double take = Seconds(start) / kTakes;
  const double a = Median(locked), b = Median(unlocked);
  std::printf(
      "First install of %d archives with the run lock %.3f s, without %.3f s (medians of %d), ratio %.3f; one take "
      "and release of the lock %.1f us (%.4f %% of the run)\n",
      kArchives, a, b, rounds, a / b, take * 1e6, 100.0 * take / a);
}

}  // namespace

// The first install of the 100 archives with receipts, next to the same
// install without them, alternating; then the uninstall of one archive of
// 1,000 files of which 500 replaced files of the game.
void BenchReceipts(const std::string& archives, int rounds) {
  std::vector<double> with, without;
  for (int round = 0; round < rounds; ++round) {
    receipts::SetWritingReceipts(false);
    without.push_back(TimeCorvane(archives).first);
    receipts::SetWritingReceipts(true);
    with.push_back(TimeCorvane(archives).first);
  }
  const double a = Median(with), b = Median(without);
  std::printf(
      "First install of %d archives: with receipts %.2f s, without %.2f s (medians of %d), ratio %.3f "
      "(goal <= 1.05)\n",
      kArchives, a, b, rounds, a / b);

  std::vector<double> uninstall;
  for (int round = 0; round < rounds; ++round) {
    AppFixture app;
    app.WriteShippedSettings();
    app.MakeGameFolders();
    app.Registry.InstallUT2003(app.Game.Path());
    TForm1& form = app.Start(false);
    TempDir folder;
    const int64_t entryTime = dates::ToUnixTime(dates::FromParts(2003, 1, 2, 10, 20, 30));
    std::vector<zipfixture::Item> items{{"DM-Thousand.ut2", std::string(4096, 'm'), entryTime}};
    for (int i = 1; i < 1000; ++i) {
      const std::string name = "T" + std::to_string(i) + ".utx";
      items.push_back({name, std::string(2048, static_cast<char>('a' + i % 26)), entryTime});
      if (i <= 500) {
        WriteFile(app.Game / ("Textures/" + name), "the game's own " + name);
        files::SetFileTime(app.Game / ("Textures/" + name), entryTime - 3600);
      }
    }
    WriteFile(folder / "thousand.zip", zipfixture::MakeZip(items));
    form.StartInstallRun({folder / "thousand.zip"});
    do app.WaitForWorkers();
    while (form.InstallerState != 0);
    form.SelectTab(kTabAll);
    form.StringGrid1.SetRowCount(3);
    form.StringGrid1.SetCell(1, 1, "DM-Thousand.ut2");
    form.StringGrid1.Row = 1;
    app.Dialogs.Answers = {true};
    RunShell("sync");
    const auto start = Clock::now();
    form.UninstallMap1Click();
    uninstall.push_back(Seconds(start));
    if (form.StatusBar1.Panels[0] != "DM-Thousand.ut2 Uninstalled." ||
        ReadFile(app.Game / "Textures/T1.utx") != "the game's own T1.utx" || Exists(app.Game / "Textures/T600.utx")) {
      std::fprintf(stderr, "the uninstall did not give the game back: %s\n", form.StatusBar1.Panels[0].c_str());
      std::exit(1);
    }
  }
  std::printf("Uninstall of an archive of 1000 files, 500 of them replaced: %.3f s (median of %d; goal < 0.2)\n",
              Median(uninstall), rounds);
}

int main(int argc, char** argv) {
  dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
  std::string data = argc > 1 ? argv[1] : (fs::path(argv[0]).parent_path() / "bench-install-data").string();
  data = text::IncludeTrailingDelimiter(fs::absolute(data).string());
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string archives = data + "archives/";
  const std::string only = argc > 3 ? argv[3] : "";

  if (only.empty() || only == "view") BenchLogView();
  if (only.empty() || only == "log") BenchLogSize(data, std::max(rounds, 5));
  if (only == "receipts") {
    MakeArchives(archives);
    BenchReceipts(archives, std::max(rounds, 5));
    return 0;
  }
  if (only == "lock") {
    BenchLock(archives, std::max(rounds, 5));
    return 0;
  }
  if (!only.empty() && only != "install") return 0;

  if (std::system("command -v unzip >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "unzip is not installed: run scripts/install-deps.sh\n");
    return 1;
  }
  auto made = Clock::now();
  MakeArchives(archives);
  uintmax_t archiveBytes = 0;
  for (const auto& e : fs::directory_iterator(archives)) archiveBytes += e.file_size();
  std::printf("%d archives, %.1f MB (made or checked in %.1f s)\n", kArchives, archiveBytes / 1048576.0, Seconds(made));

  // Warm the page cache once, then alternate so that none is favoured.
  TimeUnzip(archives);
  const bool haveBsdtar = std::system("command -v bsdtar >/dev/null 2>&1") == 0;
  std::vector<double> first, second, unzip, bsdtar;
  for (int round = 0; round < rounds; ++round) {
    const InstallTimes t = TimeCorvane(archives);
    first.push_back(t.first);
    second.push_back(t.second);
    unzip.push_back(TimeUnzip(archives));
    if (haveBsdtar) bsdtar.push_back(TimeBsdtar(archives));
    std::printf("round %d: Corvane first %.2f s, second %.3f s; unzip %.2f s; bsdtar %.2f s\n", round + 1, t.first,
                t.second, unzip.back(), haveBsdtar ? bsdtar.back() : 0.0);
  }
  const double a = Median(first), b = Median(unzip);
  std::printf(
      "First install of %d archives: Corvane %.2f s, unzip -o -j -qq %.2f s (medians of %d), ratio %.2f "
      "(goal <= 0.5)\n",
      kArchives, a, b, rounds, a / b);
  if (haveBsdtar) {
    const double c = Median(bsdtar);
    std::printf("First install of %d archives: Corvane %.2f s, bsdtar -x %.2f s (medians), ratio %.2f (goal <= 0.8)\n",
                kArchives, a, c, a / c);
  }
  const double d = Median(second);
  std::printf("Second install of the same %d archives: %.3f s, first %.2f s (medians), ratio %.3f (goal <= 0.05)\n",
              kArchives, d, a, d / a);
  return 0;
}
