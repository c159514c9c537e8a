#include "install/Installer.h"

#include <stdexcept>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/zip/ZipBuilder.h"

namespace installer {

std::string EntryFileName(const std::string& storedName) {
  // The name extraction wrote the entry under.
  return zip::BareEntryName(storedName);
}

bool IsInstallableName(const std::string& name) {
  return text::IsBareFileName(name) && name.find_first_of("\t\r\n") == std::string::npos;
}

bool IsMapFile(const std::string& name) {
  const std::string ext = text::ExtractFileExt(name);
  return text::SameText(ext, ".ut2") || text::SameText(ext, ".unr");
}

void AddRecordPiece(std::string& record, bool& primaryPlaced, const std::string& name, const std::string& dateText,
                    bool isLastEntry) {
  const std::string piece = name + '\t' + dateText + '\t';
  if (!primaryPlaced && IsMapFile(name)) {
    record.insert(0, piece);
    primaryPlaced = true;
  } else if (primaryPlaced || !isLastEntry) {
    record += piece;
  } else {
    record.insert(0, piece);
    primaryPlaced = true;
  }
}

Placement DecidePlacement(bool smartInstall, bool installOlder, const std::string& existingDate,
                          dates::LocalTime entryDate) {
  const Placement place = installOlder ? Placement::Replace : Placement::PlaceIfAbsent;
  if (!smartInstall || existingDate.empty()) return place;
  std::optional<dates::LocalTime> existing = dates::ParseDateText(existingDate);
  if (!existing) throw std::runtime_error("'" + existingDate + "' is not a valid date and time");
  if (installOlder || entryDate - *existing >= 1) return Placement::Replace;
  return Placement::Keep;
}

bool PlaceFile(const std::string& stagedPath, const std::string& targetPath, bool replace) {
  if (!files::FileExists(stagedPath)) return false;
  return replace ? files::ReplaceFile(stagedPath, targetPath) : files::RenameFile(stagedPath, targetPath);
}

std::string ZipLogEntry(const std::string& archiveName, int code, const std::string& message) {
  std::string entry = dates::ShortDate(dates::Now()) + " ZipFile:" + archiveName +
                      " ErrorCode:" + std::to_string(code) + " Message:" + message;
  entry.push_back('\0');
  return entry;
}

std::string ZipErrorBoxText(const std::string& archiveName, int code, const std::string& message) {
  return archiveName + " encountered some errors.\nZip Erro Code: " + std::to_string(code) +
         "\nZip Error Message: " + message;
}

std::string UnsupportedArchiveText(const std::string& archiveName) {
  return archiveName + " is an unsusported archive format.";
}

}  // namespace installer
