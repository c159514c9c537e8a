/*
 * Builds and stores the map lists. Lines from the Maps folder or from a list file are cut down by
 * KeepGameMaps to names that carry a game-type prefix from the settings file and the game's map
 * extension. A grid's data rows are written back out as a list file.
 */
#include "lists/MapLists.h"

#include "lists/GridHelpers.h"
#include "lists/TabLines.h"
#include "platform/TextLines.h"

void KeepGameMaps(std::vector<std::string>& lines, const std::string& settingsPath, const std::string& mapExtension) {
  KeepFileTypeMaps(lines, settingsPath);
  // An empty second extension makes FilterByExtensions test the map extension alone.
  FilterByExtensions(lines, mapExtension, "");
}

std::vector<std::string> MapFolderLines(const std::string& mapsFolder, const std::string& settingsPath,
                                        const std::string& mapExtension, const std::string& typePrefix) {
  std::vector<std::string> lines;
  ListFolder(lines, mapsFolder, true);
  KeepGameMaps(lines, settingsPath, mapExtension);
  if (!typePrefix.empty()) KeepLinesWithPrefix(lines, {typePrefix});
  return lines;
}

std::vector<std::string> ReadMapList(const std::string& path, const std::string& settingsPath,
                                     const std::string& mapExtension) {
  std::vector<std::string> lines = textlines::LoadFromFile(path);
  KeepGameMaps(lines, settingsPath, mapExtension);
  return lines;
}

int SaveMapList(const std::string& path, const StringGrid& grid, int endRow) {
  std::vector<std::string> lines;
  GridToLines(lines, endRow, grid);
  textlines::SaveToFile(path, lines);
  return static_cast<int>(lines.size());
}
