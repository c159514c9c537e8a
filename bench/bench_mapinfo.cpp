// Figures for a selected map's details: reading the title, author, players
// and the decoded screenshot of a 20 MB map package (of each game's
// version, screenshot in DXT1 and in P8), beside reading the same file
// whole, the least any reader that does not seek could do.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Timing.h"
#include "mapinfo/MapDetails.h"
#include "mapinfo/PackageWriter.h"
#include "support/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main() {
  TempDir dir;
  struct Case {
    const char* what;
    uint16_t version;
    uint8_t format;
  } cases[] = {{"UT2003 package, 256x256 DXT1", 120, 3}, {"UT package, 256x256 P8", 69, 0}};
  for (const Case& c : cases) {
    mapinfo::MapPackagePlan plan;
    plan.version = c.version;
    plan.screenshotFormat = c.format;
    plan.screenshotSize = 256;
    plan.fillerBytes = 20u * 1024 * 1024;
    const std::string path = dir / "DM-Big.ut2";
    WriteFile(path, mapinfo::MakeMapPackage(plan));
    size_t pixels = 0;
    const double details = MedianMs(21, [&] {
      const auto d = mapinfo::ReadMapDetailsFile(path);
      pixels += d ? d->screenshot.rgba.size() : 0;
    });
    size_t bytes = 0;
    const double whole = MedianMs(21, [&] {
      std::ifstream in(path, std::ios::binary);
      const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      bytes += all.size();
    });
    std::printf(
        "%s, 20 MB: details and decoded screenshot %.2f ms (median of 21; goal < 50 ms); reading the file "
        "whole %.2f ms\n",
        c.what, details, whole);
    if (!pixels || !bytes) return 1;
  }
  return 0;
}
