/*
 * Implements the harnesses' shared helpers: Scratch makes one mkdtemp folder per process on first
 * call and registers its removal at exit, while WriteBytes, Tree and EmptyFolder write into, list
 * and clear such folders. Setup failures and failed properties both go through Fail, which prints
 * a marked line and aborts.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>

#include "platform/LocalDates.h"

namespace fs = std::filesystem;

namespace fuzzsupport {
namespace {

// Empty until Scratch first runs; RemoveScratch also reads it to know whether there is anything to
// remove.
std::string g_scratch;

void RemoveScratch() {
  std::error_code ec;
  if (!g_scratch.empty()) fs::remove_all(g_scratch, ec);
}

}  // namespace

const std::string& Scratch() {
  if (g_scratch.empty()) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/corvane-fuzz-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so after success pattern names the folder actually
    // made.
    if (!mkdtemp(pattern.data())) Fail("mkdtemp", pattern);
    g_scratch = pattern + "/";
    // Registered only on the first call, since g_scratch is no longer empty afterwards.
    std::atexit(RemoveScratch);
  }
  return g_scratch;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) Fail("write", path);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  WriteBytes(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::set<std::string> Tree(const std::string& folder) {
  std::set<std::string> out;
  std::error_code ec;
  // The error-code overloads end the listing at the first error instead of throwing, so an
  // unreadable part yields a shorter set.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string rel = fs::relative(it->path(), folder, ec).string();
    // is_directory follows links, so a link to a folder would otherwise gain a trailing "/" as if
    // it were a folder.
    if (it->is_directory(ec) && !it->is_symlink(ec)) rel += "/";
    out.insert(rel);
  }
  return out;
}

void EmptyFolder(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "==FUZZ CHECK FAILED== %s: %s\n", what, detail.c_str());
  std::fflush(stderr);
  // The flush comes first so that the message is out before abort ends the process.
  std::abort();
}

void SetUpProcess() {
  std::setlocale(LC_ALL, "C.UTF-8");
  dates::PinTimeZone();
}

}  // namespace fuzzsupport
