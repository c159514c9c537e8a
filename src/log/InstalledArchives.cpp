/*
 * Finds the grid rows whose archive has a log record. The archive names of all records go
 * lower-cased into a set, and the column-1 text of each data row is looked up in it.
 */
#include "log/InstalledArchives.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "lists/StringGrid.h"
#include "log/InstallLog.h"

namespace {
std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

std::vector<int> InstalledArchiveRows(const StringGrid& grid, const std::string& logPath, int endRow) {
  std::vector<std::string> lines;
  installlog::LoadInstallLog(logPath, lines);
  std::set<std::string> installed;
  for (const std::string& line : lines) {
    const std::string name = installlog::RecordArchiveName(line);
    if (!name.empty()) installed.insert(Lowered(name));
  }
  std::vector<int> rows;
  // With no recorded archive the grid is not scanned. An endRow past the grid is clamped to
  // RowCount().
  if (installed.empty()) return rows;
  endRow = std::min(endRow, grid.RowCount());
  for (int r = 1; r < endRow; ++r)
    if (installed.count(Lowered(grid.Cell(1, r)))) rows.push_back(r);
  return rows;
}
