#pragma once
// The redirect folder's settings, in a [Redirect] section of Settings.ini
// of their own:
//   Folder=  the folder the last redirect files were made in
//   Retail=  more packages every client has, comma-separated names
#include <string>
#include <vector>

std::string ReadRedirectFolder(const std::string& settingsPath);
// Throws files::FileError when Settings.ini cannot be written.
void WriteRedirectFolder(const std::string& settingsPath, const std::string& folder);
// The Retail= names, trimmed, empty ones left out.
std::vector<std::string> ReadRetailNames(const std::string& settingsPath);
