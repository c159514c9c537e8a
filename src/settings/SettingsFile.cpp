#include "settings/SettingsFile.h"

#include "platform/IniFile.h"
#include "platform/Text.h"

std::string SettingsPathIn(const std::string& programFolder) {
  return text::IncludeTrailingDelimiter(programFolder) + "Settings.ini";
}

void ReadFileTypes(const std::string& settingsPath, std::vector<std::string>& types) {
  types = ini::IniFile(settingsPath).ReadSection("FileTypes");
}

std::vector<std::string> ReadFileTypes(const std::string& settingsPath) {
  std::vector<std::string> types;
  ReadFileTypes(settingsPath, types);
  return types;
}

std::string DesignatedFolder(const std::string& settingsPath, const std::string& extension) {
  ini::IniFile f(settingsPath);
  if (!extension.empty()) {
    for (const auto& key : f.ReadSection("Folders"))
      if (text::SameText(key, extension)) return f.ReadString("Folders", key, "");
  }
  if (f.ValueExists("Folders", "Default")) return f.ReadString("Folders", "Default", "");
  return "Help";
}
