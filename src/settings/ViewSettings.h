#pragma once
// The View menu's choices, kept in the [View] section of Settings.ini (a
// section of its own: the program's other sections keep their meaning).
#include <string>

// Whether the map details panel is shown; shown unless the file says not.
bool ReadMapDetailsVisible(const std::string& settingsPath);
// Throws files::FileError when Settings.ini cannot be written.
void WriteMapDetailsVisible(const std::string& settingsPath, bool visible);
