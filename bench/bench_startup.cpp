// Start-up of the program to its shown main window with 100,000 maps on the
// All tab (goal: under 0.5 s).
//
// The program itself runs as a child process under Qt's offscreen platform,
// over the demo game with 100,000 empty map files added to its Maps folder;
// the benchmark's build makes it quit once the window is shown and its first
// events have run, after printing the All tab's count. Each figure is the
// time from the start of the child to that line, median of several warm runs.
//
// Beside it, from the same run: the same start-up over the demo game alone
// (ten maps: Qt's and the program's fixed cost), and the plain C baseline
// (bench/baseline/listing.c) that lists the same folder with sizes and dates.
//
//   scripts/bench.sh startup [MAPS] [RUNS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Baseline.h"
#include "demo/DemoGame.h"
#include "settings/ShippedSettings.h"
#include "support/TestEnv.h"

extern char** environ;

namespace {

struct Start {
  double seconds = 0;
  std::string shown;  // what the program printed: the All tab's count
};

// Starts the program on the demo game and waits for its "shown" line.
Start RunProgram(const std::string& demoFolder) {
  int out[2];
  if (::pipe(out) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("QT_QPA_PLATFORM=offscreen");
  env.emplace_back("CORVANE_EXIT_WHEN_SHOWN=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = CORVANE_GUI, demo = "--demo", folder = demoFolder;
  char* argv[] = {program.data(), demo.data(), folder.data(), nullptr};

  Start start;
  auto begin = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) std::exit(1);
  ::close(out[1]);
  char buf[256];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) {
    start.shown.append(buf, static_cast<size_t>(n));
    if (start.shown.find('\n') != std::string::npos) break;
  }
  start.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (start.shown.rfind("shown ", 0) != 0) {
    std::fprintf(stderr, "the program did not report its shown window (status %d)\n", status);
    std::exit(1);
  }
  start.shown = start.shown.substr(6, start.shown.find('\n') - 6);
  return start;
}

Start Median(const std::string& demoFolder, int runs) {
  RunProgram(demoFolder);  // warm-up: libraries and the folder in the page cache
  std::vector<Start> starts;
  for (int i = 0; i < runs; ++i) starts.push_back(RunProgram(demoFolder));
  std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.seconds < b.seconds; });
  return starts[starts.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int maps = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  TempDir root;
  const demo::DemoLayout layout = demo::MakeDemoGame(root.Path(), ShippedSettingsIni());

  Start alone = Median(root.Path(), runs);

  const std::string mapsFolder = layout.gameFolder + "Maps/";
  for (int i = 0; i < maps; ++i) {
    const std::string path = mapsFolder + "DM-Bench" + std::to_string(i) + ".ut2";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::exit(1);
    ::close(fd);
  }
  Start full = Median(root.Path(), runs);
  double listingMs = 0;
  size_t lines = 0;
  std::sscanf(RunBaseline("listing", {mapsFolder, std::to_string(runs)}).c_str(), "%lf %zu", &listingMs, &lines);

  std::printf("median of %d warm runs, from starting the program to its shown main window\n", runs);
  std::printf("demo game alone (10 maps):      %8.3f s   (%s)\n", alone.seconds, alone.shown.c_str());
  std::printf("with %d maps added:         %8.3f s   (%s)   goal < 0.5 s\n", maps, full.seconds, full.shown.c_str());
  std::printf("difference (the maps' share):   %8.3f s\n", full.seconds - alone.seconds);
  std::printf("C: list the folder with sizes and dates: %8.3f s   (%zu files)\n", listingMs / 1000, lines);
  return 0;
}
