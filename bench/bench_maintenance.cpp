// Figures for the map maintenance work on large inputs: the log rewrite at
// the end of a renaming run, searching a long grid, and a whole renaming
// run over many maps.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "lists/GridHelpers.h"
#include "lists/StringGrid.h"
#include "maintenance/LogRewrite.h"
#include "maintenance/MapSearch.h"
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
  return 0;
}
