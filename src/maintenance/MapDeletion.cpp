#include "maintenance/MapDeletion.h"

#include <algorithm>

#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/FolderFiles.h"
#include "platform/Text.h"
#include "platform/Trash.h"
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

}  // namespace

std::string FindMapRecord(const std::string& logPath, const std::string& mapName) {
  if (mapName.empty()) return {};
  return FindMapRecordIn(LoadLog(logPath), mapName);
}

std::string FindMapRecordIn(const std::vector<std::string>& lines, const std::string& mapName) {
  if (mapName.empty()) return {};
  for (const auto& line : lines) {
    const size_t tab = line.find('\t');
    if (text::SameText(line.substr(0, tab), mapName)) return line;
  }
  return {};
}

int CountOtherRecordsNaming(const std::string& logPath, const std::string& name, const std::string& ownRecord) {
  return CountOtherRecordsNamingIn(LoadLog(logPath), name, ownRecord);
}

int CountOtherRecordsNamingIn(const std::vector<std::string>& lines, const std::string& name,
                              const std::string& ownRecord) {
  const std::string wanted = text::LocaleUpper(name);
  const std::string own = text::LocaleUpper(ownRecord);
  bool ownSkipped = false;
  int count = 0;
  for (const auto& line : lines) {
    const std::vector<std::string> fields = text::Split(line, '\t');
    const bool names = std::any_of(fields.begin(), fields.end(),
                                   [&](const std::string& field) { return text::LocaleUpper(field) == wanted; });
    if (!ownSkipped && (ownRecord.empty() ? names : text::LocaleUpper(line) == own)) {
      ownSkipped = true;
      continue;
    }
    if (names) ++count;
  }
  return count;
}

bool DeleteIfPresent(const std::string& path) {
  trash::Discard(path);
  return !files::FileExists(path);
}

bool DeleteAnyCase(const std::string& folder, const std::string& fileName) {
  bool gone = true;
  for (const auto& path : files::FolderFiles(folder).FindAll(fileName))
    if (!DeleteIfPresent(path)) gone = false;
  return gone;
}

std::string InstalledFileFolder(const std::string& gameRoot, const std::string& settingsPath,
                                const std::string& fileName, std::string* refusal) {
  if (!text::IsBareFileName(fileName)) return {};
  return GameFileFolder(gameRoot, DesignatedFolder(settingsPath, text::ExtractFileExt(fileName)), fileName, refusal);
}

std::vector<std::string> FilesToUninstall(const std::string& logPath, const std::string& record) {
  return FilesToUninstallIn(LoadLog(logPath), record);
}

std::vector<std::string> FilesToUninstallIn(const std::vector<std::string>& lines, const std::string& record) {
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
  // The lines are upper-cased once for all the files.
  std::vector<std::string> upper;
  upper.reserve(lines.size());
  for (const std::string& line : lines) upper.push_back(text::LocaleUpper(line));
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const std::string& f) {
                               const std::string needle = text::LocaleUpper(f);
                               return std::count_if(upper.begin(), upper.end(), [&](const std::string& line) {
                                        return line.find(needle) != std::string::npos;
                                      }) > 1;
                             }),
              files.end());
  return files;
}

int UninstallRecord(const std::string& gameRoot, const std::string& settingsPath, const std::string& logPath,
                    const std::string& record, std::vector<std::string>* refusals) {
  installlog::LogFile log(logPath);
  log.Load();
  return UninstallRecord(gameRoot, settingsPath, log, record, refusals);
}

int UninstallRecord(const std::string& gameRoot, const std::string& settingsPath, installlog::LogFile& log,
                    const std::string& record, std::vector<std::string>* refusals) {
  int failed = 0;
  for (const auto& file : FilesToUninstallIn(log.Lines(), record)) {
    // A name that can never lead into the game folders is simply left alone.
    if (!text::IsBareFileName(file)) continue;
    std::string refusal;
    const std::string folder = InstalledFileFolder(gameRoot, settingsPath, file, &refusal);
    if (folder.empty()) {
      // Without a game folder, or with a folder that leads out of it, the
      // file stays, and so does the record: the uninstall is not done.
      ++failed;
      if (refusals) refusals->push_back(refusal);
      continue;
    }
    if (!DeleteAnyCase(folder, file)) ++failed;
  }
  if (failed == 0) log.Remove(record);
  return failed;
}

std::string UninstallQuestion(const std::string& name) { return "Are you sure you want to Uninstall " + name + " ?"; }

std::string UninstallDetails(const std::vector<std::string>& files) {
  std::string details = "These files will be deleted:";
  for (const std::string& f : files)
    if (text::IsBareFileName(f)) details += "\n" + f;  // the others are left alone
  return details;
}

std::string FindTreeNodeRecord(const std::string& logPath, const std::string& nodeText, const std::string& firstChild) {
  std::vector<std::string> lines;
  installlog::LoadInstallLog(logPath, lines);
  for (const std::string& line : lines) {
    // The tree's own reading of a line: the archive heads the primary file.
    std::vector<std::string> names;
    installlog::RecordFileList(line, names, true);
    if (names.empty()) continue;
    const std::string& head = names.size() >= 2 ? names[1] : names[0];
    const std::string first = names.size() >= 2 ? names[0] : std::string();
    if (head == nodeText && first == firstChild) return line;
  }
  return {};
}

}  // namespace maintenance
