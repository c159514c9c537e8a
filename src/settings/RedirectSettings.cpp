/*
 * Keeps the redirect folder and the Retail package list in the [Redirect] section of Settings.ini.
 * Reads open the file afresh. The write goes through OpenSettingsForChange, so a missing file
 * starts as the shipped one. ReadRetailNames splits the one comma-separated value into trimmed
 * names.
 */
#include "settings/RedirectSettings.h"

#include <algorithm>

#include "platform/IniFile.h"
#include "settings/SettingsFile.h"

namespace {
const char* const kSection = "Redirect";
}  // namespace

std::string ReadRedirectFolder(const std::string& settingsPath) {
  return ini::IniFile(settingsPath).ReadString(kSection, "Folder", "");
}

void WriteRedirectFolder(const std::string& settingsPath, const std::string& folder) {
  ini::IniFile file = OpenSettingsForChange(settingsPath);
  file.WriteString(kSection, "Folder", folder);
  file.UpdateFile();
}

std::vector<std::string> ReadRetailNames(const std::string& settingsPath) {
  const std::string list = ini::IniFile(settingsPath).ReadString(kSection, "Retail", "");
  std::vector<std::string> names;
  size_t pos = 0;
  while (pos <= list.size()) {
    // find gives npos after the last comma and min turns it into the size, so the last piece runs
    // to the end and pos then passes the size. "A, ,B" gives A and B, and the blank middle piece
    // is dropped.
    const size_t comma = std::min(list.find(',', pos), list.size());
    std::string name = list.substr(pos, comma - pos);
    const size_t first = name.find_first_not_of(" \t");
    const size_t last = name.find_last_not_of(" \t");
    if (first != std::string::npos) names.push_back(name.substr(first, last - first + 1));
    pos = comma + 1;
  }
  return names;
}
