// Figures for the map maintenance work on large inputs: the log rewrite at
// the end of a renaming run, searching a long grid, a whole renaming run
// over many maps (journaled), beside the bare renames of the same steps as
// its baseline, and replacing a large install log with the guarded writer
// beside a plain write-and-rename.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "lists/GridHelpers.h"
#include "lists/StringGrid.h"
#include "maintenance/LogRewrite.h"
#include "maintenance/MapRenaming.h"
#include "maintenance/MapSearch.h"
#include "platform/Files.h"
#include "platform/TextLines.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string MapName(int i) { return "dmmap" + std::to_string(i) + ".ut2"; }

}  // namespace

int main() {
  // A log of 2,000 records of 6 files each, 10,000 renamed maps.
  std::vector<std::string> log;
  for (int r = 0; r < 2000; ++r) {
    std::string line;
    for (int f = 0; f < 6; ++f) line += MapName(r * 6 + f) + "\t01/02/2003 10:11:12\t";
    log.push_back(line);
  }
  std::vector<maintenance::MapRename> renames;
  for (int i = 0; i < 10000; ++i) renames.push_back({MapName(i), "DM-Map" + std::to_string(i) + ".ut2"});
  auto start = Clock::now();
  maintenance::ApplyRenames(log, renames, maintenance::Occurrences::FirstInLine);
  std::printf("log rewrite: 2000 lines x 12 fields, 10000 renames: %.1f ms\n", MsSince(start));

  // Searching a grid of 50,000 rows.
  StringGrid grid(4, 2);
  std::vector<std::string> lines;
  for (int i = 0; i < 50000; ++i) lines.push_back(MapName(i) + "\t123456\t01/02/2003 10:11:12");
  ResetGrid(grid, 50000, 0, 1, 250, 10);
  FillGrid(lines, grid);
  start = Clock::now();
  const size_t hits = maintenance::FindRowsContaining(grid, "MAP4").size();
  std::printf("search: 50000 rows, %zu hits: %.1f ms\n", hits, MsSince(start));

  // A whole renaming run over 2,000 maps, each taking two steps.
  AppFixture app;
  app.WriteShippedSettings();
  app.MakeGameFolders();
  app.Registry.InstallUT2003(app.Game.Path());
  TForm1& form = app.Start();
  std::vector<std::string> maps;
  for (int i = 0; i < 2000; ++i) {
    WriteFile(app.Game / ("Maps/" + MapName(i)), "x");
    maps.push_back(MapName(i) + "\t1\t01/02/2003");
  }
  form.ResetMainGrid(2000);
  FillGrid(maps, form.StringGrid1);
  start = Clock::now();
  form.RenameMaps1Click();
  app.WaitForWorkers();
  std::printf("renaming run: 2000 maps, 4000 steps: %.1f ms (%s)\n", MsSince(start), form.StatusBar1.Panels[0].c_str());

  // Baseline: the same 4000 steps as bare renames through the temporary
  // name, with no journal, no progress and no log.
  for (int i = 0; i < 2000; ++i) WriteFile(app.Game / ("Maps/bare" + MapName(i)), "x");
  start = Clock::now();
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "bare" + MapName(i);
    maintenance::RenameThroughTemp(app.Game / "Maps/", name, name + ".a");
    maintenance::RenameThroughTemp(app.Game / "Maps/", name + ".a", name + ".b");
  }
  std::printf("  baseline, the same steps as bare renames: %.1f ms\n", MsSince(start));

  // Replacing a 20,000-line install log: the guarded writer (reads the old
  // file first, keeps mode and the text after a NUL) against a plain write
  // of a temporary file renamed over it.
  std::vector<std::string> bigLog;
  for (int i = 0; i < 20000; ++i)
    bigLog.push_back(MapName(i) + "\t01/02/2003 10:11:12\tarchive" + std::to_string(i) + ".zip\t01/02/2003\t");
  const std::string logPath = app.Home / "big.log";
  textlines::SaveToFile(logPath, bigLog);
  const std::string data = textlines::JoinLines(bigLog);
  const int rounds = 20;
  start = Clock::now();
  for (int r = 0; r < rounds; ++r) textlines::SaveToFile(logPath, bigLog);
  const double guarded = MsSince(start) / rounds;
  start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    const std::string temp = app.Home / "plain.tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fflush(f);
    ::fsync(::fileno(f));
    std::fclose(f);
    std::rename(temp.c_str(), logPath.c_str());
  }
  std::printf("install log of 20000 lines (%.1f MB) replaced: %.2f ms; baseline plain write and rename: %.2f ms\n",
              static_cast<double>(data.size()) / 1e6, guarded, MsSince(start) / rounds);
  return 0;
}
