/*
 * Moves the [Program] section of Settings.ini to and from a ProgramSettings value. Loading always
 * starts from NoFileDefaults, so a missing file leaves a fully defined value. Saving goes through
 * OpenSettingsForChange and UpdateFile, and each function writes only the keys it names.
 */
#include "settings/ProgramSettings.h"

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "settings/SettingsFile.h"

namespace {
const char* const kSection = "Program";
}

ProgramSettings NoFileDefaults() { return ProgramSettings{}; }

void LoadProgramSettings(ProgramSettings& s, const std::string& settingsPath) {
  // Resetting first means nothing survives from an earlier load, including a ListViewFile that
  // this load may skip.
  s = NoFileDefaults();
  if (!files::FileExists(settingsPath)) return;
  ini::IniFile f(settingsPath);
  s.CacheRemove = f.ReadBool(kSection, "CacheRemove", true);
  s.ListViewStartupLoad = f.ReadBool(kSection, "ListViewStartupLoad", true);
  s.SmartInstall = f.ReadBool(kSection, "SmartInstall", true);
  s.InstallOlder = f.ReadBool(kSection, "InstallOlder", true);
  s.CacheOverwrite = f.ReadBool(kSection, "CacheOverwrite", false);
  s.ValidateArchives = f.ReadBool(kSection, "ValidateArchives", true);
  s.SearchSubFolders = f.ReadBool(kSection, "SearchSubFolders", true);
  s.MoveToTrash = f.ReadBool(kSection, "MoveToTrash", true);
  s.Game = f.ReadInteger(kSection, "Game", 0);
  s.ZipFolder = f.ReadString(kSection, "ZipFolder", "");
  // ListViewFile is read only while startup loading is on; otherwise it keeps its NoFileDefaults
  // value.
  if (s.ListViewStartupLoad) s.ListViewFile = f.ReadString(kSection, "ListViewFile", "");
}

void SaveProgramSettings(const ProgramSettings& s, const std::string& settingsPath) {
  // Only these seven keys are written here. SearchSubFolders, ZipFolder and ListViewFile are never
  // written by this function, and MoveToTrash has its own writer below.
  ini::IniFile f = OpenSettingsForChange(settingsPath);
  f.WriteBool(kSection, "CacheRemove", s.CacheRemove);
  f.WriteBool(kSection, "ListViewStartupLoad", s.ListViewStartupLoad);
  f.WriteBool(kSection, "SmartInstall", s.SmartInstall);
  f.WriteBool(kSection, "InstallOlder", s.InstallOlder);
  f.WriteBool(kSection, "CacheOverwrite", s.CacheOverwrite);
  f.WriteBool(kSection, "ValidateArchives", s.ValidateArchives);
  f.WriteInteger(kSection, "Game", s.Game);
  f.UpdateFile();
}

void SaveMoveToTrash(bool on, const std::string& settingsPath) {
  ini::IniFile f = OpenSettingsForChange(settingsPath);
  f.WriteBool(kSection, "MoveToTrash", on);
  f.UpdateFile();
}

void WriteProgramKey(const std::string& settingsPath, const std::string& key, const std::string& value) {
  ini::IniFile f = OpenSettingsForChange(settingsPath);
  f.WriteString(kSection, key, value);
  f.UpdateFile();
}
