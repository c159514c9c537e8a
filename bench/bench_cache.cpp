// Times the Cache view's refresh over an index of N keys of which half have
// no cache file, and Convert all Files over the N/2 listed entries, for
// N = 10,000, 20,000 and 40,000 in the same run. Linear work shows as a ratio near 2.
//
//   scripts/bench.sh cache
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cache/CacheFixture.h"
#include "lists/GridHelpers.h"

namespace {

struct Timings {
  double refreshMs = 0, convertMs = 0;
  double renameMs = 0;  // the file system alone: plain renames of as many files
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

  // The same number of bare renames between two folders, to tell the file
  // system's own growth from ours.
  TempDir raw;
  std::filesystem::create_directories(raw / "from");
  std::filesystem::create_directories(raw / "to");
  for (int i = 0; i < t.listed; ++i) WriteFile(raw / ("from/" + HexKey(i) + ".uxx"), "x");
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < t.listed; ++i)
    std::rename((raw / ("from/" + HexKey(i) + ".uxx")).c_str(), (raw / ("to/P" + std::to_string(i) + ".utx")).c_str());
  t.renameMs = MsSince(start);
  return t;
}

Timings Best(int keys, int runs) {
  Timings best = Measure(keys);
  for (int r = 1; r < runs; ++r) {
    Timings t = Measure(keys);
    best.refreshMs = std::min(best.refreshMs, t.refreshMs);
    best.convertMs = std::min(best.convertMs, t.convertMs);
    best.renameMs = std::min(best.renameMs, t.renameMs);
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
  std::printf("%-7s %-8s %-14s %-14s %-18s %-24s %s\n", "keys", "listed", "refresh (ms)", "convert (ms)",
              "bare renames (ms)", "convert / bare renames", "convert status");
  for (size_t i = 0; i < timings.size(); ++i) {
    const Timings& t = timings[i];
    std::printf("%-7d %-8d %-14.1f %-14.1f %-18.1f %-24.2f %s\n", sizes[i], t.listed, t.refreshMs, t.convertMs,
                t.renameMs, t.convertMs / t.renameMs, t.convertStatus.c_str());
  }
  for (size_t i = 1; i < timings.size(); ++i)
    std::printf("ratio %d / %d: refresh %.2f, convert %.2f, bare renames %.2f (goal per doubling <= 2.1)\n", sizes[i],
                sizes[i - 1], timings[i].refreshMs / timings[i - 1].refreshMs,
                timings[i].convertMs / timings[i - 1].convertMs, timings[i].renameMs / timings[i - 1].renameMs);
  return 0;
}
