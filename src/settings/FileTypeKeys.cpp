/*
 * Reads and changes the [FileTypes] section of a settings file, one key per game type. Writing
 * opens the file through OpenSettingsForChange before UpdateFile, while deleting opens it plainly,
 * rewrites it only when a key was removed and turns a write failure into false.
 */
#include "settings/FileTypeKeys.h"

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "settings/SettingsFile.h"

namespace {
const char* const kSection = "FileTypes";
}

std::vector<std::pair<std::string, std::string>> ReadFileTypeDescriptions(const std::string& settingsPath) {
  ini::IniFile f(settingsPath);
  std::vector<std::pair<std::string, std::string>> types;
  for (const auto& key : f.ReadSection(kSection))
    types.emplace_back(key, f.ReadString(kSection, key, "Error reading File"));
  return types;
}

void WriteFileType(const std::string& settingsPath, const std::string& type, const std::string& description) {
  ini::IniFile f = OpenSettingsForChange(settingsPath);
  f.WriteString(kSection, type, description);
  f.UpdateFile();
}

bool DeleteFileType(const std::string& settingsPath, const std::string& type) {
  ini::IniFile f(settingsPath);
  // With no such key the file is left untouched and never rewritten.
  if (!f.DeleteKey(kSection, type)) return false;
  try {
    f.UpdateFile();
  } catch (const files::FileError&) {
    return false;
  }
  return true;
}
