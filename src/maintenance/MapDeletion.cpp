#include "maintenance/MapDeletion.h"

#include <algorithm>

#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"

namespace maintenance {
namespace {

std::vector<std::string> LoadLog(const std::string& logPath) {
  std::vector<std::string> lines;
  installlog::LoadInstallLog(logPath, lines);
  return lines;
}

// A designated folder is a folder name below the game root; a settings file
// that says otherwise must not send deletions elsewhere.
bool IsGameSubFolder(const std::string& folder) {
  if (!folder.empty() && (folder[0] == '/' || folder[0] == '\\')) return false;
  std::string part;
  for (char c : folder + "/") {
    if (c == '/' || c == '\\') {
      if (part == "..") return false;
      part.clear();
    } else if (c == ':') {
      return false;
    } else {
      part += c;
    }
  }
  return true;
}

}  // namespace

std::string FindMapRecord(const std::string& logPath, const std::string& mapName) {
  if (mapName.empty()) return {};
  for (const auto& line : LoadLog(logPath)) {
    const size_t tab = line.find('\t');
    if (text::SameText(line.substr(0, tab), mapName)) return line;
  }
  return {};
}

int CountOtherRecordsNaming(const std::string& logPath, const std::string& name, const std::string& ownRecord) {
  const std::string wanted = text::LocaleUpper(name);
  const std::string own = text::LocaleUpper(ownRecord);
  bool ownSkipped = ownRecord.empty();
  int count = 0;
  for (const auto& line : LoadLog(logPath)) {
    if (!ownSkipped && text::LocaleUpper(line) == own) {
      ownSkipped = true;
      continue;
    }
    for (const auto& field : text::Split(line, '\t')) {
      if (text::LocaleUpper(field) != wanted) continue;
      ++count;
      break;
    }
  }
  return count;
}

bool DeleteIfPresent(const std::string& path) {
  files::DeleteFile(path);
  return !files::FileExists(path);
}

std::string InstalledFilePath(const std::string& gameRoot, const std::string& settingsPath,
                              const std::string& fileName) {
  if (gameRoot.empty() || !text::IsBareFileName(fileName)) return {};
  const std::string folder = DesignatedFolder(settingsPath, text::ExtractFileExt(fileName));
  if (!IsGameSubFolder(folder)) return {};
  return gameRoot + folder + "/" + fileName;
}

std::vector<std::string> FilesToUninstall(const std::string& logPath, const std::string& record) {
  std::vector<std::string> files;
  installlog::RecordFileList(record, files, true);
  // The archive is never a file of the game, whatever its extension.
  const std::string archive = installlog::RecordArchiveName(record);
  if (files.size() > 1) files.erase(files.begin() + 1);
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const std::string& f) { return f.empty() || text::SameText(f, archive); }),
              files.end());
  // A file that another record names too stays for that record (the count
  // includes this record itself).
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const std::string& f) { return installlog::CountRecordsContaining(logPath, f) > 1; }),
              files.end());
  return files;
}

int UninstallRecord(const std::string& gameRoot, const std::string& settingsPath, const std::string& logPath,
                    const std::string& record) {
  int failed = 0;
  for (const auto& file : FilesToUninstall(logPath, record)) {
    const std::string path = InstalledFilePath(gameRoot, settingsPath, file);
    if (path.empty()) {
      // Without a game folder the file may still be deleted once the game is
      // found, so the record must stay; a name that can never lead into the
      // game folders is simply left alone.
      if (gameRoot.empty()) ++failed;
      continue;
    }
    if (!DeleteIfPresent(path)) ++failed;
  }
  if (failed == 0) installlog::RemoveLogRecord(logPath, record);
  return failed;
}

}  // namespace maintenance
