#pragma once
// The benchmark set of 100 realistic archives (a 5 to 15 MB map, three
// textures, two sounds, one stored, and a readme each), made once in a data
// folder and reused by later runs; shared by the install benchmarks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestEnv.h"
#include "support/ZipFixtures.h"

namespace benchset {

inline const int kArchives = 100;

// A small fast generator, so that the data is the same on every run.
struct Random {
  uint64_t state;
  explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

// Package-like data: runs of tokens from a vocabulary, numbers and stretches
// of noise. It deflates to roughly a third, as game packages do.
inline std::string PackageData(size_t size, uint64_t seed) {
  Random rnd(seed);
  std::vector<std::string> vocabulary(512);
  for (auto& word : vocabulary) {
    int len = 3 + rnd.Below(12);
    for (int i = 0; i < len; ++i) word.push_back(static_cast<char>(rnd.Below(256)));
  }
  std::string out;
  out.reserve(size + 64);
  while (out.size() < size) {
    int kind = rnd.Below(10);
    if (kind < 7) {
      out += vocabulary[static_cast<size_t>(rnd.Below(static_cast<int>(vocabulary.size())))];
    } else if (kind < 9) {
      uint32_t v = static_cast<uint32_t>(rnd.Next());
      out.append(reinterpret_cast<const char*>(&v), 4);
    } else {
      int len = 8 + rnd.Below(40);
      for (int i = 0; i < len; ++i) out.push_back(static_cast<char>(rnd.Next()));
    }
  }
  out.resize(size);
  return out;
}

inline std::string ReadmeText(int n) {
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += "Map " + std::to_string(n) + ": line " + std::to_string(i) +
            " of the readme, with the usual credits and installation notes.\r\n";
  return text;
}

inline void MakeArchives(const std::string& folder) {
  std::filesystem::create_directories(folder);
  const int64_t baseTime = 1041499230;  // January 2003
  for (int n = 0; n < kArchives; ++n) {
    const std::string path = folder + "pack" + std::to_string(n) + ".zip";
    if (std::filesystem::exists(path)) continue;
    Random rnd(static_cast<uint64_t>(n) + 1000);
    const size_t mapSize = (5 + static_cast<size_t>(rnd.Below(11))) << 20;  // 5 to 15 MB
    std::vector<zipfixture::Item> items;
    const std::string tag = std::to_string(n);
    items.push_back({"Maps/DM-Bench" + tag + ".ut2", PackageData(mapSize, n * 10 + 1), baseTime + n * 86400});
    for (int t = 0; t < 3; ++t)
      items.push_back({"Textures/Bench" + tag + "Tex" + std::to_string(t) + ".utx",
                       PackageData((256 + static_cast<size_t>(rnd.Below(768))) << 10, n * 10 + 2 + t),
                       baseTime + n * 86400 + 2});
    for (int s = 0; s < 2; ++s)  // sounds: noisier, and one of them stored
      items.push_back({"Sounds/Bench" + tag + "Snd" + std::to_string(s) + ".uax",
                       PackageData((128 + static_cast<size_t>(rnd.Below(256))) << 10, n * 10 + 6 + s),
                       baseTime + n * 86400 + 4, s == 1});
    items.push_back({"Readme-" + tag + ".txt", ReadmeText(n), baseTime + n * 86400 + 6});
    WriteFile(path, zipfixture::MakeZip(items));
  }
}

}  // namespace benchset
