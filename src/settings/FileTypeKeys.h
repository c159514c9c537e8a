#pragma once
// Writes to section [FileTypes] of Settings.ini: the game types and their
// descriptions, changed one key at a time by the File Types dialog.
#include <string>
#include <utility>
#include <vector>

// Each type (key, file order) with its description.
std::vector<std::pair<std::string, std::string>> ReadFileTypeDescriptions(const std::string& settingsPath);

// Writes the type with its description: an existing key (any letter case)
// keeps its place, a new one goes to the end of the section. Throws
// files::FileError ("Unable to write to <path>") when the file cannot be
// written.
void WriteFileType(const std::string& settingsPath, const std::string& type, const std::string& description);

// Deletes the type's key; false when there was none. A file that cannot be
// written leaves the key where it was, without a word.
bool DeleteFileType(const std::string& settingsPath, const std::string& type);
