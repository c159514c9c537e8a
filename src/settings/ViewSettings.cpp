/*
 * Keeps the MapDetails flag in the [View] section of Settings.ini. A missing key reads as shown.
 * The write goes through OpenSettingsForChange and reaches the disk with UpdateFile.
 */
#include "settings/ViewSettings.h"

#include "platform/IniFile.h"
#include "settings/SettingsFile.h"

namespace {
const char* const kSection = "View";
const char* const kMapDetails = "MapDetails";
}  // namespace

bool ReadMapDetailsVisible(const std::string& settingsPath) {
  return ini::IniFile(settingsPath).ReadBool(kSection, kMapDetails, true);
}

void WriteMapDetailsVisible(const std::string& settingsPath, bool visible) {
  ini::IniFile file = OpenSettingsForChange(settingsPath);
  file.WriteBool(kSection, kMapDetails, visible);
  file.UpdateFile();
}
