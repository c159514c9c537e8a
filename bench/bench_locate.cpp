// Looking for the game on a crowded machine: a home folder with 60 Steam
// Proton prefixes and 5 Lutris prefixes whose registries (1.5 MB each) do
// not name the game, 20,000 unrelated files, and the game in a native
// install, the last place searched. Baselines from the same run: reading
// every system.reg once, parsing every one with the registry reader, and a
// recursive walk of the home folder (what a search by walking would cost).
//
//   scripts/bench.sh locate
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "settings/GameLookup.h"
#include "support/FakeHome.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

const int kProtonPrefixes = 60, kLutrisPrefixes = 5, kOtherFiles = 20000, kRounds = 5;

std::string FillerRegistry() {
  std::string reg = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
  for (int i = 0; reg.size() < 1500000; ++i)
    reg += "[Software\\\\Classes\\\\CLSID\\\\{" + std::to_string(100000 + i) +
           "}\\\\InprocServer32] 1700000000\n#time=1d9f0c0c0c0c0c0\n@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n"
           "\"ThreadingModel\"=\"Both\"\n\n";
  return reg;
}

template <class F>
double MedianMs(F run) {
  std::vector<double> times;
  for (int r = 0; r < kRounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  TempDir home, root;
  const std::string h = home.Path(), filler = FillerRegistry();
  std::vector<std::string> registries;
  for (int i = 0; i < kProtonPrefixes; ++i)
    registries.push_back(h + ".local/share/Steam/steamapps/compatdata/" + std::to_string(200 + i) + "/pfx/system.reg");
  for (int i = 0; i < kLutrisPrefixes; ++i) registries.push_back(h + "Games/game-" + std::to_string(i) + "/system.reg");
  for (const auto& r : registries) WriteFile(r, filler);
  for (int i = 0; i < kOtherFiles; ++i)
    WriteFile(h + "Documents/d" + std::to_string(i % 200) + "/f" + std::to_string(i) + ".txt", "x");
  MakeGameFolder(root / "ut2003");

  GameLookup lookup;
  lookup.places.home = h;
  lookup.places.systemRoots = {root.Path()};
  std::string found;
  double lookupMs = MedianMs([&] { found = FindGame(lookup, 1).env.GameRoot; });
  if (found != root / "ut2003/") {
    std::fprintf(stderr, "the game was not found\n");
    return 1;
  }
  double readMs = MedianMs([&] {
    for (const auto& r : registries) files::ReadWholeFile(r);
  });
  double parseMs = MedianMs([&] {
    for (const auto& r : registries) registry::WineRegistry(text::ExtractFilePath(r));
  });
  long long entries = 0;
  double walkMs = MedianMs([&] {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(h, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      ++entries;
  });
  std::printf(
      "Game look-up over %d prefixes (1.5 MB registries) and %d other files: %.1f ms (median of %d)\n"
      "  baselines: reading every system.reg once %.1f ms; parsing every one %.1f ms; "
      "walking the home folder %.1f ms (%lld entries)\n",
      kProtonPrefixes + kLutrisPrefixes, kOtherFiles, lookupMs, kRounds, readMs, parseMs, walkMs, entries / kRounds);
  return 0;
}
