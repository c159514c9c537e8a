// Figures for Check Maps: every map of a Maps folder read for the packages
// it imports, each looked up along the game's search paths and in its
// Cache, beside a plain C program that reads each map's header, name and
// import tables and looks each name up in a set prepared beforehand
// (bench/baseline/deps.c). Maps import 20 packages each from a game folder
// of 2,000; run for 2,500 and 5,000 maps to show the growth. Both read the
// same files; Corvane's rounds also list the game's folders and its Cache
// for the finder and look for each level's Song (a music file is a need
// too), which the baseline leaves out.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Baseline.h"
#include "Timing.h"
#include "deps/Dependencies.h"
#include "mapinfo/PackageWriter.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "support/TestEnv.h"

namespace {

constexpr int kPackages = 2000, kImports = 20, kRounds = 7;

struct Figures {
  double corvane, baseline;
  size_t corvaneMissing, baselineMissing;
};

Figures Run(int maps) {
  TempDir game;
  const char* folders[][2] = {
      {"System/", ".u"}, {"Textures/", ".utx"}, {"Sounds/", ".uax"}, {"StaticMeshes/", ".usx"}, {"Music/", ".umx"}};
  std::string names;
  std::vector<std::string> packages;
  for (int i = 0; i < kPackages; ++i) {
    const std::string name = i == 0 ? "Engine" : "Package" + std::to_string(i);
    WriteFile(game / (std::string(folders[i % 5][0]) + name + folders[i % 5][1]), "");
    packages.push_back(name);
    names += name + "\n";
  }
  WriteFile(game / "names.txt", names);
  WriteFile(game / "Cache/Cache.ini", "[Cache]\r\n");
  // Every tenth map needs one package that is nowhere.
  for (int m = 0; m < maps; ++m) {
    mapinfo::MapPackagePlan plan;
    plan.screenshotFormat = 0xFF;
    for (int k = 1; k < kImports; ++k) {
      const std::string& p = packages[static_cast<size_t>((m * 7 + k * 101) % (kPackages - 1) + 1)];
      plan.needs.push_back({p, k % 2 ? "Group" : "", k % 3 ? "Texture" : "Sound", "Object" + std::to_string(k)});
    }
    if (m % 10 == 0) plan.needs.push_back({"Absent" + std::to_string(m), "", "Texture", "Lost"});
    WriteFile(game / ("Maps/DM-Map" + std::to_string(m) + ".ut2"), mapinfo::MakeMapPackage(plan));
  }

  // The two take turns, so that a load that comes and goes on the machine
  // weighs on both alike: a round of ours, then a baseline process that
  // times three runs of its own and gives their median, so that the cold
  // first run of a fresh process does not count against it. Each figure
  // is the median of its rounds.
  Figures f{};
  const deps::GameFolders where{1, game.Path(), "", game / "Cache/"};
  std::vector<double> ours, theirs;
  for (int round = 0; round < kRounds; ++round) {
    ours.push_back(MedianMs(1, [&] {
      const deps::PackageFinder finder(where);
      std::vector<std::string> list;
      for (std::string& n : files::ListFileNames(game / "Maps/"))
        if (text::SameText(text::ExtractFileExt(n), ".ut2")) list.push_back(std::move(n));
      f.corvaneMissing = 0;
      for (const deps::MapCheck& c : deps::CheckMaps(game / "Maps/", list, finder))
        f.corvaneMissing += c.missing.size();
    }));
    const std::string out = RunBaseline("deps", {game / "Maps/", game / "names.txt", "3"});
    double ms = 0;
    std::sscanf(out.c_str(), "%lf %zu", &ms, &f.baselineMissing);
    theirs.push_back(ms);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  f.corvane = median(ours);
  f.baseline = median(theirs);
  return f;
}

}  // namespace

int main() {
  const Figures half = Run(2500), full = Run(5000);
  for (const auto& [maps, f] : {std::pair<int, Figures>{2500, half}, {5000, full}})
    std::printf(
        "Check Maps, %d maps x %d imports, %d packages: %.1f ms; plain C baseline %.1f ms; %.2f times the baseline "
        "(goal <= 1.5); missing %zu (baseline %zu)\n",
        maps, kImports, kPackages, f.corvane, f.baseline, f.corvane / f.baseline, f.corvaneMissing, f.baselineMissing);
  std::printf("Doubling 2,500 -> 5,000 maps: %.2f times (goal <= 2.1); baseline %.2f times\n",
              full.corvane / half.corvane, full.baseline / half.baseline);
  return half.corvaneMissing == half.baselineMissing && full.corvaneMissing == full.baselineMissing ? 0 : 1;
}
