#pragma once
// The preferences of section [Program] of Settings.ini.
#include <cstdint>
#include <string>

struct ProgramSettings {
  bool CacheRemove = true;
  bool CacheOverwrite = false;
  bool ListViewStartupLoad = false;
  bool SmartInstall = true;
  bool InstallOlder = false;
  bool ValidateArchives = true;
  bool SearchSubFolders = true;
  bool MoveToTrash = true;  // deletions go to the desktop's Trash
  int32_t Game = 1;
  std::string ZipFolder;
  std::string ListViewFile;
};

// The values in force when Settings.ini does not exist.
ProgramSettings NoFileDefaults();

// Fills the record from the settings file: the no-file defaults when it is
// missing, otherwise each key with its own no-key default.
void LoadProgramSettings(ProgramSettings& settings, const std::string& settingsPath);

// Writes the seven keys of the Program Settings dialog, in their order:
// CacheRemove, ListViewStartupLoad, SmartInstall, InstallOlder,
// CacheOverwrite, ValidateArchives, Game.
void SaveProgramSettings(const ProgramSettings& settings, const std::string& settingsPath);

// Writes the MoveToTrash key alone (its check box does not rewrite the
// seven keys).
void SaveMoveToTrash(bool on, const std::string& settingsPath);

// Writes one key of section [Program] (ZipFolder, ListViewFile).
void WriteProgramKey(const std::string& settingsPath, const std::string& key, const std::string& value);
