/*
 * Locates Settings.ini and reads its [FileTypes] and [Folders] sections, opening the file anew on
 * each call. DesignatedFolders reads [Folders] once and then answers many lookups. GameFileFolder
 * joins the game root with a designated folder only after IsGameSubFolder accepts it.
 * OpenSettingsForChange is the one entry point for writes.
 */
#include "settings/SettingsFile.h"

#include "platform/IniFile.h"
#include "platform/Text.h"
#include "settings/ShippedSettings.h"

std::string SettingsPathIn(const std::string& programFolder) {
  return text::IncludeTrailingDelimiter(programFolder) + "Settings.ini";
}

ini::IniFile OpenSettingsForChange(const std::string& settingsPath) {
  ini::IniFile file(settingsPath);
  file.StartFrom(ShippedSettingsIni());
  return file;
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
    // The first key in file order that matches wins. A matched key with an empty value returns
    // empty rather than falling back to Default.
    for (const auto& key : f.ReadSection("Folders"))
      if (text::SameText(key, extension)) return f.ReadString("Folders", key, "");
  }
  // An empty Default value also returns empty, which GameFileFolder turns into the game root
  // itself.
  if (f.ValueExists("Folders", "Default")) return f.ReadString("Folders", "Default", "");
  return "Help";
}

bool IsGameSubFolder(const std::string& folder) {
  if (!folder.empty() && (folder[0] == '/' || folder[0] == '\\')) return false;
  std::string part;
  // The appended "/" makes the last part get checked too. "Maps" passes; "a/../b", "C:x" and "/x"
  // fail; "..." is an ordinary name and passes.
  for (char c : folder + "/") {
    if (c == '/' || c == '\\') {
      if (part == "..") return false;
      part.clear();
    } else if (c == ':') {
      return false;  // a drive
    } else {
      part += c;
    }
  }
  return true;
}

std::string GameFileFolder(const std::string& gameRoot, const std::string& designatedFolder,
                           const std::string& fileName, std::string* refusal) {
  std::string why;
  if (gameRoot.empty()) {
    why = "The game folder was not found; " + fileName + " was left alone.";
  } else if (!IsGameSubFolder(designatedFolder)) {
    why = "The folder \"" + designatedFolder + "\" that Settings.ini gives \"" + text::ExtractFileExt(fileName) +
          "\" files leads outside the game folder; " + fileName + " was left alone.";
  }
  if (!why.empty()) {
    if (refusal) *refusal = why;
    return {};
  }
  // gameRoot is joined directly, so it must end in a delimiter: folder "Maps" gives root +
  // "Maps/".
  return gameRoot + designatedFolder + "/";
}

DesignatedFolders::DesignatedFolders(const std::string& settingsPath) {
  ini::IniFile f(settingsPath);
  for (const auto& key : f.ReadSection("Folders")) byExtension_.emplace_back(key, f.ReadString("Folders", key, ""));
  // Without a Default key, fallback_ keeps "Help", the same answer DesignatedFolder gives.
  if (f.ValueExists("Folders", "Default")) fallback_ = f.ReadString("Folders", "Default", "");
}

std::string DesignatedFolders::Of(const std::string& extension) const {
  if (!extension.empty()) {
    for (const auto& [key, folder] : byExtension_)
      if (text::SameText(key, extension)) return folder;
  }
  return fallback_;
}
