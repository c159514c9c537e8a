#pragma once
// Listed files as TAB lines (name, TAB, size, TAB, date) and the filters
// that the map, archive and cache views apply to them. The filters look only
// at the start of a line, so they work on bare names and TAB lines alike.
#include <cstdint>
#include <string>
#include <vector>

// One listed file: its name, its size in bytes and its last-write time as
// the user's short date and long time (the date alone at midnight).
std::string TabLine(const std::string& name, int64_t size, int64_t mtimeUnixSeconds);

// Appends one line per file directly in the folder (sub-folders are neither
// listed nor entered; hidden files are): the TAB line with details, the
// bare name without. A missing folder appends nothing.
void ListFolder(std::vector<std::string>& list, const std::string& folder, bool details);

// Keeps the lines that begin with one of the prefixes, in any letter case.
void KeepLinesWithPrefix(std::vector<std::string>& list, const std::vector<std::string>& prefixes);

// Keeps the lines that begin with a game-type prefix of the settings file's
// [FileTypes] section, read afresh; with no types, no line stays.
void KeepFileTypeMaps(std::vector<std::string>& list, const std::string& settingsPath);

// Keeps the lines whose file name has the first extension, or the second
// when that is not empty (dot included, any letter case).
void FilterByExtensions(std::vector<std::string>& list, const std::string& first, const std::string& second);

// The text before the first TAB (a TAB as the last character does not
// count); the whole line when it holds none.
std::string LineFileName(const std::string& line);

// Cuts every line down to its file name.
void StripToFileNames(std::vector<std::string>& list);
