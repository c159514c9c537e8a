// Refreshing the All tab over a Maps folder of 50,000 files, half of them
// maps with a known type prefix, against a plain walk of the same folder
// that reads each file's size and date.
//
//   scripts/bench.sh map_view
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lists/GridHelpers.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"

namespace {

const int kFiles = 50000;
const int kRounds = 7;

// What any listing has to do at least: every entry's size and date.
long long PlainWalk(const std::string& folder) {
  long long sum = 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  while (dirent* de = readdir(dir)) {
    struct stat st {};
    if (fstatat(dirfd(dir), de->d_name, &st, 0) == 0) sum += st.st_size + st.st_mtim.tv_sec;
  }
  closedir(dir);
  return sum;
}

template <class F>
double TimeMs(F run) {
  auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  AppFixture app;
  app.WriteShippedSettings();
  app.MakeGameFolders();
  app.Registry.InstallUT2003(app.Game.Path());
  const char* prefixes[] = {"DM-", "CTF-", "BR-", "DOM-", "AS-"};
  const std::string maps = app.Game / "Maps/";
  for (int i = 0; i < kFiles; ++i) {
    std::string name =
        i % 2 == 0 ? std::string(prefixes[i / 2 % 5]) + "Map" + std::to_string(i) + ".ut2"
                   : (i % 4 == 1 ? "Other" + std::to_string(i) + ".ut2" : "CTF-Texture" + std::to_string(i) + ".utx");
    WriteFileWithTime(maps + name, std::string(static_cast<size_t>(i % 100), 'x'), 1050000000 + i * 37);
  }

  TForm1& form = app.Start(false);
  long long sink = 0;
  PlainWalk(maps);  // warm the caches for both
  form.PageControl1Change();
  // Alternate the two so that a busy machine slows both alike.
  std::vector<double> walks, refreshes;
  for (int i = 0; i < kRounds; ++i) {
    walks.push_back(TimeMs([&] { sink += PlainWalk(maps); }));
    refreshes.push_back(TimeMs([&] { form.PageControl1Change(); }));
  }
  const double walk = Median(walks), refresh = Median(refreshes);

  std::printf("Maps folder: %d files, %s\n", kFiles, form.StatusBar1.Panels[1].c_str());
  std::printf("grid rows: %d\n", FirstEmptyRow(form.StringGrid1) - 1);
  std::printf("plain walk (size and date):  %8.2f ms (median of %d)\n", walk, kRounds);
  std::printf("All tab refresh:             %8.2f ms (median of %d)\n", refresh, kRounds);
  std::printf("ratio: %.2f (goal: at most 2)\n", refresh / walk);
  return sink == 42 ? 1 : 0;
}
