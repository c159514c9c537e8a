// Installing the other archive formats, each beside a baseline from the same
// run: a 200 MB installer package of stored files against `cp` of the same
// bytes, in the program and as a whole `corvane-cli install` process (its
// start, settings, game look-up, log and exit included) against a whole
// `cp` process; the start of such a process alone (`--help`, and the
// install of a package of four bytes) against a `cp` of four bytes; and a
// 7-Zip archive of realistic content against `bsdtar -x` of the same
// archive.
//
//   scripts/bench.sh formats [DATA_FOLDER] [ROUNDS]   (installs bsdtar when missing)
//   build-bench/bench_formats [DATA_FOLDER] [ROUNDS] [package|package-cli|start|7z]
//
// Whole processes are fair to each other: neither `cp` nor the install
// syncs the copied files to the disk (the install syncs only its install
// log, which is part of its cost), and the disk is synced before each of
// them. With CORVANE_CLI_BEFORE naming another build
// of corvane-cli, the whole-process figures time it too, in the same rounds.
//
// The package and the archive are made once in DATA_FOLDER (default: a
// folder beside the executable) with the tests' writers and reused by later
// runs. Each figure is the median of ROUNDS (default 3) runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "InstallSet.h"
#include "Timing.h"
#include "demo/UmodWriter.h"
#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "support/FormatFixtures.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Realistic data, made once as a 4 MB block and repeated, so that making
// 200 MB stays quick.
std::string Filler(size_t size, uint64_t seed) {
  const std::string block = benchset::PackageData(4 << 20, seed);
  std::string out;
  out.reserve(size);
  while (out.size() < size) out.append(block, 0, std::min(block.size(), size - out.size()));
  return out;
}

std::string MakePackage(const std::string& folder) {
  const std::string path = folder + "Big.umod";
  if (files::FileExists(path)) return path;
  std::vector<demo::UmodMember> members = {{"System\\Manifest.ini", "[Setup]\r\nProduct=Big\r\n", 3}};
  const char* names[] = {"Maps\\DM-Big1.ut2",     "Maps\\DM-Big2.ut2", "Textures\\Big1.utx", "Textures\\Big2.utx",
                         "Textures\\Big3.utx",    "Sounds\\Big1.uax",  "Sounds\\Big2.uax",   "Music\\Big.ogg",
                         "StaticMeshes\\Big.usx", "System\\Big.u"};
  uint64_t seed = 1;
  for (const char* name : names) members.push_back({name, Filler(20 << 20, seed++), 0});
  files::WriteFileAtomic(path, demo::BuildUmod(members));
  return path;
}

std::string MakeSevenZip(const std::string& folder) {
  const std::string path = folder + "Realistic.7z";
  if (files::FileExists(path)) return path;
  std::fprintf(stderr, "making the 7-Zip archive once (LZMA is slow to write)...\n");
  std::vector<formatfixture::Member> members = {{"Maps/DM-Real.ut2", benchset::PackageData(12 << 20, 11)},
                                                {"Textures/Real1.utx", benchset::PackageData(5 << 20, 12)},
                                                {"Textures/Real2.utx", benchset::PackageData(4 << 20, 13)},
                                                {"Textures/Real3.utx", benchset::PackageData(3 << 20, 14)},
                                                {"Sounds/Real1.uax", benchset::PackageData(3 << 20, 15)},
                                                {"Sounds/Real2.uax", benchset::PackageData(2 << 20, 16)},
                                                {"Help/Real.txt", std::string(20000, 'r')}};
  files::WriteFileAtomic(path, formatfixture::ArchiveBytes(formatfixture::Kind::SevenZip, members, 1041500000));
  return path;
}

double TimeCorvane(const std::string& archive) {
  AppFixture app;
  app.WriteShippedSettings();
  app.MakeGameFolders();
  app.Registry.InstallUT2003(app.Game.Path());
  TForm1& form = app.Start(false);
  RunShell("sync");
  const auto start = Clock::now();
  form.StartInstallRun({archive});
  app.WaitForWorkers();
  const double seconds = Seconds(start);
  std::vector<std::string> log;
  installlog::LoadInstallLog(form.InstallLogPath(), log);
  if (log.size() != 1 || !app.Dialogs.Messages.empty() || !app.Dialogs.Errors.empty()) {
    std::fprintf(stderr, "the install run did not install %s\n", archive.c_str());
    std::exit(1);
  }
  return seconds;
}

// The whole command-line process `cli` installing into a fresh game, from
// its start to its exit.
double TimeCli(const std::string& cli, const std::string& archive) {
  AppFixture app;
  app.WriteShippedSettings();
  app.MakeGameFolders();
  const std::string command = "'" + cli + "' --home '" + app.Home.Path() + "' --game-folder '" + app.Game.Path() +
                              "' install '" + archive + "' >/dev/null 2>&1";
  RunShell("sync");
  const auto start = Clock::now();
  RunShell(command);
  const double seconds = Seconds(start);
  std::vector<std::string> log;
  installlog::LoadInstallLog(app.Home / "UT2K3Install.log", log);
  if (log.size() != 1) {
    std::fprintf(stderr, "%s did not install %s\n", cli.c_str(), archive.c_str());
    std::exit(1);
  }
  return seconds;
}

double TimeCli(const std::string& archive) { return TimeCli(CORVANE_CLI, archive); }

double TimeShell(const std::string& command) {
  TempDir out;
  RunShell("sync");
  const auto start = Clock::now();
  RunShell("cd '" + out.Path() + "' && " + command);
  return Seconds(start);
}

void Compare(const char* what, const std::string& archive, const std::string& baselineName, const std::string& baseline,
             int rounds, bool wholeProcess = false, double goal = 1.2) {
  const char* before = wholeProcess ? std::getenv("CORVANE_CLI_BEFORE") : nullptr;
  std::vector<double> ours, theirs, older;
  // Alternated, so that all meet the same machine.
  for (int r = 0; r < rounds; ++r) {
    theirs.push_back(TimeShell(baseline));
    ours.push_back(wholeProcess ? TimeCli(archive) : TimeCorvane(archive));
    if (before) older.push_back(TimeCli(before, archive));
  }
  const double a = Median(ours), b = Median(theirs);
  std::printf("%s (%.1f MB, medians of %d)\n", what, static_cast<double>(fs::file_size(archive)) / (1 << 20), rounds);
  std::printf("  %-28s %8.3f s\n", (baselineName + " (baseline)").c_str(), b);
  std::printf("  %-28s %8.3f s   %.2f times the baseline (goal: within %.1f)\n",
              wholeProcess ? "corvane-cli install" : "Corvane install run", a, a / b, goal);
  if (before) {
    const double c = Median(older);
    std::printf("  %-28s %8.3f s   %.2f times the baseline; this build %.2f times it\n", "CORVANE_CLI_BEFORE", c, c / b,
                a / c);
  }
}

// What a whole corvane-cli process costs besides its work: its start and
// end, with `--help` and with the install of a package of four bytes,
// beside `cp` of four bytes.
void CompareStart(const std::string& folder, int rounds) {
  const std::string tiny = folder + "Tiny.umod";
  if (!files::FileExists(tiny))
    files::WriteFileAtomic(tiny, demo::BuildUmod({{"System\\Manifest.ini", "[Setup]\r\nProduct=Tiny\r\n", 3},
                                                  {"Maps\\DM-Tiny.ut2", "tiny", 0}}));
  const std::string four = folder + "four-bytes";
  if (!files::FileExists(four)) files::WriteFileAtomic(four, "four");
  const char* before = std::getenv("CORVANE_CLI_BEFORE");
  std::vector<double> cp, help, install, helpBefore, installBefore;
  for (int r = 0; r < std::max(rounds, 5); ++r) {
    cp.push_back(TimeShell("cp '" + four + "' ."));
    help.push_back(TimeShell(std::string("'") + CORVANE_CLI + "' --help >/dev/null"));
    install.push_back(TimeCli(tiny));
    if (before) {
      helpBefore.push_back(TimeShell(std::string("'") + before + "' --help >/dev/null"));
      installBefore.push_back(TimeCli(before, tiny));
    }
  }
  std::printf("Start of a whole process (medians of %zu)\n", cp.size());
  std::printf("  %-36s %8.3f s\n", "cp of four bytes (baseline)", Median(cp));
  std::printf("  %-36s %8.3f s\n", "corvane-cli --help", Median(help));
  std::printf("  %-36s %8.3f s\n", "corvane-cli install of 4 bytes", Median(install));
  if (before) {
    std::printf("  %-36s %8.3f s\n", "CORVANE_CLI_BEFORE --help", Median(helpBefore));
    std::printf("  %-36s %8.3f s\n", "CORVANE_CLI_BEFORE install of 4 bytes", Median(installBefore));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder =
      argc > 1 ? text::IncludeTrailingDelimiter(argv[1]) : fs::path(argv[0]).parent_path().string() + "/formats-data/";
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string only = argc > 3 ? argv[3] : "";
  files::ForceDirectories(folder);
  if (only.empty() || only == "package") {
    const std::string package = MakePackage(folder);
    Compare("Installing a package of stored files", package, "cp", "cp '" + package + "' .", rounds);
  }
  if (only.empty() || only == "package-cli") {
    const std::string package = MakePackage(folder);
    Compare("Installing a package of stored files, whole processes", package, "cp", "cp '" + package + "' .", rounds,
            true, 1.5);
  }
  if (only.empty() || only == "start") CompareStart(folder, rounds);
  if (only.empty() || only == "7z") {
    const std::string sevenZip = MakeSevenZip(folder);
    Compare("Installing a 7-Zip archive", sevenZip, "bsdtar -x", "bsdtar -xf '" + sevenZip + "'", rounds);
  }
  return 0;
}
