// Figures for the Archives tab and the Zip Info window:
//  1. refreshing the tab with validation over 2,000 and 8,000 archives (plain, with
//     comments, self-extracting) next to the least work any validator must
//     do: the plain C baseline (bench/baseline/archives.c), run as a child
//     process in the same run, lists the folder, opens each file and reads
//     its last 22 bytes, and times its own passes; and again reading also
//     each file's first 2,048 bytes, which the installer-stub rule needs;
//  2. listing one archive of 5,000 entries.
// Prints medians of several warm runs; no pass or fail.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include "Baseline.h"
#include "Timing.h"
#include "archives/ArchiveContents.h"
#include "formats/ZipBuilder.h"
#include "formats/zip/LibzipArchive.h"
#include "lists/StringGrid.h"
#include "platform/Files.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"

namespace {

std::string RandomBytes(std::mt19937& rng, size_t size) {
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

void MakeArchiveFolder(const std::string& folder, int count) {
  std::mt19937 rng(42);
  const std::string stub = "MZ" + RandomBytes(rng, 60 * 1024);
  for (int i = 0; i < count; ++i) {
    std::vector<zipfixture::RawEntry> entries;
    int files = 1 + static_cast<int>(rng() % 6);
    for (int f = 0; f < files; ++f)
      entries.push_back(
          {"Maps/Map" + std::to_string(i) + "-" + std::to_string(f) + ".ut2", RandomBytes(rng, 2000 + rng() % 30000)});
    zipfixture::RawOptions options;
    std::string name = "archive" + std::to_string(i);
    switch (i % 10) {
      case 0:
        options.prefix = stub;
        name += ".exe";
        break;  // self-extracting
      case 1:
      case 2:
        options.comment = RandomBytes(rng, 20 + rng() % 400);
        name += ".zip";
        break;
      default: name += ".zip"; break;  // plain
    }
    WriteFile(folder + name, zipfixture::MakeRawZip(entries, options));
  }
}

}  // namespace

int main() {
  const int kRuns = 7;
  AppFixture app;
  app.WriteShippedSettings();
  app.Registry.InstallUT2003(app.Game.Path());
  TForm1& form = app.Start();
  TempDir zips;
  // Two sizes in the same run, so that the growth shows.
  for (int kArchives : {2000, 8000}) {
    TempDir folder;
    MakeArchiveFolder(folder.Path(), kArchives);
    form.Settings.ZipFolder = folder.Path();
    form.Settings.ValidateArchives = true;
    double refresh = MedianMs(kRuns, [&] { form.SelectTab(kTabArchives); });
    std::printf("Archives tab, %s\n", form.StatusBar1.Panels[1].c_str());
    double tails = std::atof(RunBaseline("archives", {folder.Path(), std::to_string(kRuns)}).c_str());
    // The installer-stub rule looks at each file's first 2,048 bytes: the
    // least work of a test that keeps it.
    double withHead = std::atof(RunBaseline("archives", {folder.Path(), std::to_string(kRuns), "head"}).c_str());
    form.Settings.ValidateArchives = false;
    double unvalidated = MedianMs(kRuns, [&] { form.SelectTab(kTabArchives); });
    std::printf("refresh with validation, %d archives: %8.2f ms\n", kArchives, refresh);
    std::printf("C: open + read last 22 bytes of each:%8.2f ms\n", tails);
    std::printf("ratio (goal <= 1.5):                 %8.2f\n", refresh / tails);
    std::printf("C: the same + first 2,048 bytes:     %8.2f ms\n", withHead);
    std::printf("ratio to that:                       %8.2f\n", refresh / withHead);
    std::printf("refresh without validation:          %8.2f ms\n", unvalidated);
  }
  form.Settings.ZipFolder = zips.Path();

  // One archive of 5,000 entries, as View Archive lists it.
  std::vector<zipfixture::RawEntry> entries;
  for (int i = 0; i < 5000; ++i)
    entries.push_back({"Textures/Pack" + std::to_string(i / 100) + "/Texture" + std::to_string(i) + ".utx", "x"});
  const std::string big = zips / "big.zip";
  WriteFile(big, zipfixture::MakeRawZip(entries));
  zip::ZipBuilder component;
  double listing = MedianMs(kRuns, [&] { component.SetZipFileName(big); });
  // Baseline: libzip's listing alone, without our own reading of the
  // directory (offsets, names, links, overlaps).
  double libzipListing = MedianMs(kRuns, [&] {
    libzip::Error error;
    auto archive = libzip::Archive::Open(big, error);
    libzip::EntryInfo info;
    for (uint64_t i = 0; archive && i < archive->Count(); ++i) archive->Stat(i, info);
  });
  StringGrid grid(5, 5001);
  double filling = MedianMs(kRuns, [&] { archives::FillContentsGrid(grid, component); });
  std::printf("listing an archive of %d entries:  %8.2f ms\n", component.Count(), listing);
  std::printf("libzip's listing alone (baseline):   %8.2f ms\n", libzipListing);
  std::printf("filling the Zip Info grid:           %8.2f ms\n", filling);
  return 0;
}
