/*
 * Turns an install run's counts and byte totals into short English texts, built from the Plural
 * and SizeText helpers.
 */
#include "install/InstallProgress.h"

#include <cstdio>

namespace installer {
namespace {

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

std::string SizeText(uint64_t bytes) {
  // Below 1024, the exact count is shown, with "byte" only for 1.
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  const char* units[] = {"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes) / 1024.0;
  size_t unit = 0;
  // For example, 1572864 bytes is 1536.0 KB and then 1.5 MB; the loop stops at TB, so a larger
  // size stays in TB.
  while (value >= 1024.0 && unit + 1 < sizeof units / sizeof units[0]) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  return text;
}

std::string ProgressText(const InstallProgress& progress) {
  return std::to_string(progress.archivesDone) + " of " + Plural(progress.archivesTotal, "archive", "archives") + ", " +
         SizeText(progress.bytesWritten) + " written";
}

std::string CountsText(const InstallProgress& progress) {
  std::string text;
  if (progress.archivesLeft > 0)
    text = "Stopped with " + Plural(progress.archivesLeft, "archive", "archives") + " left: ";
  return text + Plural(progress.placed, "file", "files") + " placed, " + std::to_string(progress.kept) + " kept, " +
         std::to_string(progress.notPlaced) + " not placed.";
}

}  // namespace installer
