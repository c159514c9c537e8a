#pragma once
// The map views' lines and the map list files (".mps": TAB lines, CR LF).
#include <string>
#include <vector>

class StringGrid;

// Keeps the lines of the current game's maps: a known type prefix and the
// game's map extension.
void KeepGameMaps(std::vector<std::string>& lines, const std::string& settingsPath, const std::string& mapExtension);

// The TAB lines of the maps in the Maps folder, in folder order; with a
// type prefix only those whose name begins with it (any letter case).
std::vector<std::string> MapFolderLines(const std::string& mapsFolder, const std::string& settingsPath,
                                        const std::string& mapExtension, const std::string& typePrefix = {});

// A map list file's lines (CR LF, lone CR or lone LF; a NUL ends the text),
// kept to the current game's maps. Throws files::FileError when unreadable.
std::vector<std::string> ReadMapList(const std::string& path, const std::string& settingsPath,
                                     const std::string& mapExtension);

// Writes the grid's rows 1..endRow-1 as a map list file, replacing it
// atomically; returns the number of lines. Throws files::FileError.
int SaveMapList(const std::string& path, const StringGrid& grid, int endRow);
