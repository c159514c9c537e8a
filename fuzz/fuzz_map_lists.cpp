// A map list file from a stranger: read, shown in a grid, saved and read
// back, it shows the same maps.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "lists/GridHelpers.h"
#include "lists/MapLists.h"
#include "lists/StringGrid.h"
#include "platform/Files.h"
#include "settings/ShippedSettings.h"

namespace {

// The named rows of the grid as the lines a save writes.
std::vector<std::string> NamedRows(const std::vector<std::string>& lines) {
  StringGrid grid(5, static_cast<int>(lines.size()) + 2);
  FillGrid(lines, grid);
  std::vector<std::string> rows;
  GridToLines(rows, static_cast<int>(lines.size()) + 1, grid);
  std::vector<std::string> named;
  for (const auto& row : rows)
    if (row.compare(0, 1, "\t") != 0) named.push_back(row);
  return named;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  fuzzsupport::WriteBytes(fuzzsupport::Scratch() + "Settings.ini", ShippedSettingsIni());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string settings = fuzzsupport::Scratch() + "Settings.ini";
  const std::string path = fuzzsupport::Scratch() + "input.mps";
  const std::string saved = fuzzsupport::Scratch() + "saved.mps";
  fuzzsupport::WriteBytes(path, data, size);
  for (const char* extension : {".ut2", ".unr"}) {
    const std::vector<std::string> lines = ReadMapList(path, settings, extension);
    StringGrid grid(5, static_cast<int>(lines.size()) + 2);
    FillGrid(lines, grid);
    files::DeleteFile(saved);
    const int written = SaveMapList(saved, grid, static_cast<int>(lines.size()) + 1);
    FUZZ_CHECK(written == static_cast<int>(lines.size()), std::to_string(written));
    FUZZ_CHECK(NamedRows(ReadMapList(saved, settings, extension)) == NamedRows(lines), "the saved list differs");
  }
  return 0;
}
