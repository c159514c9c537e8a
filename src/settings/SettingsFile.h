#pragma once
// Sections [FileTypes] and [Folders] of Settings.ini, read afresh on every
// call.
#include <string>
#include <utility>
#include <vector>

#include "platform/IniFile.h"

// Settings.ini in the program folder (which ends with a delimiter).
std::string SettingsPathIn(const std::string& programFolder);

// Settings.ini opened to change keys; every write of a setting goes
// through here. A file that does not exist yet starts as the shipped one
// (the defaults of a missing file written out, the game types and the
// folders), so that the first key written does not switch every other
// setting to its value for a file without that key.
ini::IniFile OpenSettingsForChange(const std::string& settingsPath);

// The game-type prefixes, the keys of [FileTypes] in file order. Clears the
// list first; a missing file or section leaves it empty.
void ReadFileTypes(const std::string& settingsPath, std::vector<std::string>& types);
std::vector<std::string> ReadFileTypes(const std::string& settingsPath);

// The game sub-folder for an extension (dot included): its key in
// [Folders] (any letter case), else the key "Default", else "Help".
std::string DesignatedFolder(const std::string& settingsPath, const std::string& extension);

// Whether a designated folder, as Settings.ini gives it, stays inside the
// game folder: no absolute path, no drive and no ".." part.
bool IsGameSubFolder(const std::string& folder);
// The one rule for where a file goes: the game root, the designated folder
// of the file's extension (looked up by the caller) and a delimiter. Empty
// when there is no game folder or the designated folder leads outside it;
// `refusal` then gets the message that says why the file is left alone.
std::string GameFileFolder(const std::string& gameRoot, const std::string& designatedFolder,
                           const std::string& fileName, std::string* refusal = nullptr);

// The [Folders] section read once, for a run that places many files: Of()
// answers as DesignatedFolder() did when the file was read.
class DesignatedFolders {
 public:
  DesignatedFolders() = default;
  explicit DesignatedFolders(const std::string& settingsPath);
  std::string Of(const std::string& extension) const;

 private:
  std::vector<std::pair<std::string, std::string>> byExtension_;  // file order
  std::string fallback_ = "Help";
};
