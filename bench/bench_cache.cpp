// Times the Cache view's refresh over an index of N keys of which half have
// no cache file, and Convert all Files over the N/2 listed entries (its
// renames, the index written once, and the refresh that ends it), for
// N = 10,000, 20,000 and 40,000 in the same run. Linear work shows as a
// ratio near 2 per doubling.
//
// Beside each figure: the plain C baseline (bench/baseline/cache.c) doing
// the same reading of the index, the same look-ups in one listing of the
// folder and the same renames on an identical fixture made in the same run.
// It runs as a child process and times its own phases, so its figure, like
// Corvane's, is one whole pass without process start.
//
//   scripts/bench.sh cache
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Baseline.h"
#include "cache/CacheFixture.h"
#include "lists/GridHelpers.h"

namespace {

struct Timings {
  double refreshMs = 0, convertMs = 0;
  double baseViewMs = 0, baseConvertMs = 0;  // the C baseline
  int listed = 0;
  std::string convertStatus;
};

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string HexKey(int i) {
  char buf[33];
  std::snprintf(buf, sizeof buf, "%08X%08X%08X%08X", i, i * 7 + 1, i * 13 + 2, i * 31 + 3);
  return buf;
}

Timings Measure(int keys) {
  CacheApp app;
  std::string index = "[Cache]\r\n";
  for (int i = 0; i < keys; ++i) {
    std::string key = HexKey(i);
    index += key + "=Package" + std::to_string(i) + ".utx\r\n";
    if (i % 2 == 0) app.WriteCacheFile(key + (i % 4 == 0 ? ".uxx" : "-1.uxx"), "x");
  }
  app.WriteIndex(index);
  TForm1& form = app.Start();

  Timings t;
  auto start = std::chrono::steady_clock::now();
  form.SelectTab(kTabCache);
  t.refreshMs = MsSince(start);
  t.listed = FirstEmptyRow(form.StringGrid1) - 1;

  start = std::chrono::steady_clock::now();
  form.ConvertallFiles1Click();
  t.convertMs = MsSince(start);
  t.convertStatus = form.StatusBar1.Panels[0];

  // The C baseline over a fixture made the same way.
  TempDir raw;
  const std::string cacheDir = raw / "Cache/", dest = raw / "Textures/";
  std::filesystem::create_directories(cacheDir);
  std::filesystem::create_directories(dest);
  for (int i = 0; i < keys; ++i)
    if (i % 2 == 0) WriteFile(cacheDir + HexKey(i) + (i % 4 == 0 ? ".uxx" : "-1.uxx"), "x");
  WriteFile(cacheDir + "Cache.ini", index);
  std::string out = RunBaseline("cache", {cacheDir, dest});
  int baseListed = 0, baseConverted = 0;
  std::sscanf(out.c_str(), "%lf %lf %d %d", &t.baseViewMs, &t.baseConvertMs, &baseListed, &baseConverted);
  if (baseListed != t.listed || baseConverted != t.listed)
    std::fprintf(stderr, "baseline listed %d and converted %d, Corvane listed %d\n", baseListed, baseConverted,
                 t.listed);
  return t;
}

Timings Best(int keys, int runs) {
  Timings best = Measure(keys);
  for (int r = 1; r < runs; ++r) {
    Timings t = Measure(keys);
    best.refreshMs = std::min(best.refreshMs, t.refreshMs);
    best.convertMs = std::min(best.convertMs, t.convertMs);
    best.baseViewMs = std::min(best.baseViewMs, t.baseViewMs);
    best.baseConvertMs = std::min(best.baseConvertMs, t.baseConvertMs);
  }
  return best;
}

}  // namespace

int main() {
  const int runs = 5;
  const int sizes[] = {10000, 20000, 40000};
  std::vector<Timings> timings;
  for (int keys : sizes) timings.push_back(Best(keys, runs));
  std::printf("best of %d runs\n", runs);
  std::printf("%-7s %-7s %-13s %-12s %-7s %-13s %-12s %-7s %s\n", "keys", "listed", "refresh (ms)", "C view (ms)",
              "ratio", "convert (ms)", "C conv (ms)", "ratio", "convert status");
  for (size_t i = 0; i < timings.size(); ++i) {
    const Timings& t = timings[i];
    std::printf("%-7d %-7d %-13.1f %-12.1f %-7.2f %-13.1f %-12.1f %-7.2f %s\n", sizes[i], t.listed, t.refreshMs,
                t.baseViewMs, t.refreshMs / t.baseViewMs, t.convertMs, t.baseConvertMs, t.convertMs / t.baseConvertMs,
                t.convertStatus.c_str());
  }
  std::printf("goal: ratio to the C baseline <= 1.5\n");
  for (size_t i = 1; i < timings.size(); ++i)
    std::printf("per doubling %d / %d: refresh %.2f (C %.2f), convert %.2f (C %.2f) (goal <= 2.1)\n", sizes[i],
                sizes[i - 1], timings[i].refreshMs / timings[i - 1].refreshMs,
                timings[i].baseViewMs / timings[i - 1].baseViewMs, timings[i].convertMs / timings[i - 1].convertMs,
                timings[i].baseConvertMs / timings[i - 1].baseConvertMs);
  return 0;
}
