// Redirect files, each figure beside a baseline from the same run on the
// same bytes: .uz2 against gzip -6 (and gzip -d), .uz against bzip2 -9 (and
// bzip2 -d), the baseline compressing the files one after the other into
// one output as Corvane writes one compressed file per file.
//
//   scripts/bench.sh redirect [DATA_FOLDER] [ROUNDS]
//   build-bench/bench_redirect [DATA_FOLDER] [ROUNDS]
//
// The .uz2 size is also set beside zlib's own output in the same 32 KB
// chunks, the bound of the format. The files are made once in DATA_FOLDER
// (default: a folder beside the executable): 50 MB of package-like files,
// and a 20 MB file of zeros for the block sort's worst case. Each figure is the median of ROUNDS
// (default 3) runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "InstallSet.h"
#include "Timing.h"
#include "formats/redirect/RedirectFile.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool HasSize(const std::string& path, uintmax_t size) {
  std::error_code ec;
  return fs::file_size(path, ec) == size && !ec;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

uint64_t SizeOf(const std::vector<std::string>& paths) {
  uint64_t total = 0;
  for (const auto& p : paths) total += fs::file_size(p);
  return total;
}

std::string Quoted(const std::vector<std::string>& paths) {
  std::string out;
  for (const auto& p : paths) out += " '" + p + "'";
  return out;
}

std::vector<std::string> MakePackages(const std::string& folder) {
  std::vector<std::string> paths;
  const char* kinds[] = {".unr", ".utx", ".u", ".uax"};
  size_t total = 0;
  for (int n = 0; total < (50u << 20); ++n) {
    const size_t size = std::min<size_t>((50u << 20) - total, (1u + n % 4) << 20);
    const std::string path = folder + "Bench" + std::to_string(n) + kinds[n % 4];
    if (!HasSize(path, size)) WriteBytes(path, benchset::PackageData(size, n + 1));
    paths.push_back(path);
    total += size;
  }
  return paths;
}

struct Figures {
  double ours, baseline;
  uint64_t ourBytes, baselineBytes;
};

// ours(): compresses or unpacks every file; the baseline is a shell command.
template <typename Ours>
Figures Measure(int rounds, Ours ours, const std::string& baseline, const std::string& baselineOutput,
                const std::string& ourOutputFolder) {
  std::vector<double> a, b;
  for (int r = 0; r < rounds; ++r) {
    auto t = Clock::now();
    RunShell(baseline);
    b.push_back(Seconds(t));
    t = Clock::now();
    ours();
    a.push_back(Seconds(t));
  }
  uint64_t ourBytes = 0;
  for (const auto& e : fs::directory_iterator(ourOutputFolder)) ourBytes += e.file_size();
  return {Median(a), Median(b), ourBytes, fs::file_size(baselineOutput)};
}

void Print(const char* what, const char* baselineName, const Figures& f, double goal, bool sizes) {
  std::printf("%s\n", what);
  std::printf("  %-24s %8.3f s", (std::string(baselineName) + " (baseline)").c_str(), f.baseline);
  if (sizes) std::printf("   %10.1f MB", static_cast<double>(f.baselineBytes) / (1 << 20));
  std::printf("\n  %-24s %8.3f s", "Corvane", f.ours);
  if (sizes) std::printf("   %10.1f MB", static_cast<double>(f.ourBytes) / (1 << 20));
  std::printf("   %.2f times the baseline (goal: at most %.1f)", f.ours / f.baseline, goal);
  if (sizes)
    std::printf(", size %+.2f %%",
                100.0 * (static_cast<double>(f.ourBytes) / static_cast<double>(f.baselineBytes) - 1.0));
  std::printf("\n");
}

void Fresh(const std::string& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
}

void Compress(const std::vector<std::string>& paths, const std::string& folder, redirect::Kind kind) {
  for (const auto& p : paths) {
    std::string written, error;
    if (!redirect::CompressFile(p, folder, kind, written, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
  }
}

void Decompress(const std::string& from, const std::string& to) {
  for (const auto& e : fs::directory_iterator(from)) {
    std::string written, error;
    if (!redirect::DecompressFile(e.path().string(), to, written, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
  }
}

// What zlib's one-shot compress() at level 6 makes of the same files in the
// same 32768-byte chunks: the size any .uz2 writer is bound to, since every
// chunk starts afresh (a whole-file gzip keeps its window across them).
uint64_t ZlibChunkedSize(const std::vector<std::string>& paths) {
  uint64_t total = 0;
  for (const auto& p : paths) {
    std::ifstream in(p, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Bytef> out(compressBound(32768));
    for (size_t i = 0; i < data.size(); i += 32768) {
      uLongf size = static_cast<uLongf>(out.size());
      compress2(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()) + i,
                static_cast<uLong>(std::min<size_t>(32768, data.size() - i)), 6);
      total += 8 + size;
    }
  }
  return total;
}

void Run(const char* title, const std::vector<std::string>& paths, const std::string& work, redirect::Kind kind,
         int rounds) {
  const bool uz2 = kind == redirect::Kind::Uz2;
  const std::string packed = work + "packed/", unpacked = work + "unpacked/", base = work + "baseline";
  Fresh(packed);
  Fresh(unpacked);
  const std::string tool = uz2 ? "gzip" : "bzip2";
  std::printf("== %s: %zu files, %.1f MB\n", title, paths.size(), static_cast<double>(SizeOf(paths)) / (1 << 20));
  const Figures c = Measure(
      rounds, [&] { Compress(paths, packed, kind); },
      tool + (uz2 ? " -6" : " -9") + " -c" + Quoted(paths) + " > '" + base + "'", base, packed);
  Print(uz2 ? "Compressing to .uz2" : "Compressing to .uz", uz2 ? "gzip -6" : "bzip2 -9", c, uz2 ? 0.6 : 1.5, true);
  if (uz2) {
    const uint64_t zlib = ZlibChunkedSize(paths);
    std::printf("  %-24s %21.1f MB   Corvane's size %+.2f %% (goal: within 1 %%)\n", "zlib -6 in 32 KB chunks",
                static_cast<double>(zlib) / (1 << 20),
                100.0 * (static_cast<double>(c.ourBytes) / static_cast<double>(zlib) - 1.0));
  }
  const Figures d = Measure(
      rounds, [&] { Decompress(packed, unpacked); }, tool + " -d -c '" + base + "' > '" + base + ".out'", base + ".out",
      unpacked);
  Print(uz2 ? "Unpacking the .uz2 files" : "Unpacking the .uz files", uz2 ? "gzip -d" : "bzip2 -d", d, uz2 ? 1.0 : 1.5,
        false);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : fs::path(argv[0]).parent_path().string() + "/redirect-data";
  if (folder.back() != '/') folder += '/';
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  fs::create_directories(folder + "files/");
  const std::vector<std::string> packages = MakePackages(folder + "files/");
  const std::string zeros = folder + "files/Zeros.utx";
  if (!HasSize(zeros, 20u << 20)) WriteBytes(zeros, std::string(20u << 20, '\0'));
  const std::string work = folder + "work/";
  Run("Packages, .uz2", packages, work, redirect::Kind::Uz2, rounds);
  Run("Packages, .uz", packages, work, redirect::Kind::Uz, rounds);
  Run("20 MB of zeros, .uz", {zeros}, work, redirect::Kind::Uz, rounds);
  fs::remove_all(work);
  return 0;
}
