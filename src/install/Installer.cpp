/*
 * Carries out the rules for installing one archive entry and writes the texts a run reports. It
 * turns a stored name into the name to place and says why a name is refused. It builds the
 * archive's log record with a map or the last entry in front, and chooses between Replace,
 * PlaceIfAbsent and Keep from the Smart Install dates. It moves a staged file into the game, first
 * linking a replaced file into the Trash when asked, and it composes the ZIP log entries and the
 * end-of-run messages. The functions share no state: each works only from its arguments and the
 * platform helpers.
 */
#include "install/Installer.h"

#include <stdexcept>

#include "formats/ZipBuilder.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/Trash.h"

namespace installer {

std::string EntryFileName(const std::string& storedName) {
  // The name extraction wrote the entry under.
  return zip::BareEntryName(storedName);
}

bool IsInstallableName(const std::string& name) { return text::IsBareFileName(name) && zip::IsUsableEntryName(name); }

// Only a TAB, CR or LF is singled out. Any other name gets the control-character reason without
// being checked, so the answer is only meaningful for a bare name that IsInstallableName refused.
std::string UninstallableNameReason(const std::string& name) {
  return name.find_first_of("\t\r\n") != std::string::npos ? "its name holds a TAB or a line break"
                                                           : "its name holds a control character";
}

bool IsMapFile(const std::string& name) {
  const std::string ext = text::ExtractFileExt(name);
  return text::SameText(ext, ".ut2") || text::SameText(ext, ".unr");
}

// primaryPlaced carries over between calls, so the caller starts it false for each archive.
// Example: a.txt, DM-X.ut2 and b.u give "DM-X.ut2 a.txt b.u". With no map, a, b and c give "c a
// b", because the last entry goes in front.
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

// Trace: with Smart Install off or no file at the target, installOlder alone picks Replace or
// PlaceIfAbsent. Otherwise the existing date is parsed before installOlder is looked at, so a bad
// date throws even when older files are allowed. If the entry is at least 1 LocalTime unit newer,
// the result is Replace; an equal or older date gives Keep.
Placement DecidePlacement(bool smartInstall, bool installOlder, const std::string& existingDate,
                          dates::LocalTime entryDate) {
  const Placement place = installOlder ? Placement::Replace : Placement::PlaceIfAbsent;
  if (!smartInstall || existingDate.empty()) return place;
  std::optional<dates::LocalTime> existing = dates::ParseDateText(existingDate);
  if (!existing) throw std::runtime_error("'" + existingDate + "' is not a valid date and time");
  if (installOlder || entryDate - *existing >= 1) return Placement::Replace;
  return Placement::Keep;
}

bool PlaceFile(const std::string& stagedPath, const std::string& targetPath, bool replace, std::string* why,
               bool trashReplaced) {
  // A missing staged file returns false before the target is touched.
  if (!files::FileExists(stagedPath)) return false;
  if (!replace) return files::RenameFile(stagedPath, targetPath);
  std::string trashed;
  // The Trash link is made only when trashReplaced is set, the Trash is in use and a target
  // exists. When the link fails, nothing is moved and the reason goes to why if it was given.
  if (trashReplaced && trash::UseTrash() && files::FileExists(targetPath)) {
    const Result<std::string> linked = trash::LinkIntoTrash(targetPath);
    if (!linked) {
      if (why) *why = linked.Reason();
      return false;
    }
    trashed = *linked;
  }
  if (files::ReplaceFile(stagedPath, targetPath)) return true;
  // errno is saved so that the caller sees ReplaceFile's error, not one that trash::Withdraw may
  // set while handling the Trash path made above.
  const int error = errno;
  if (!trashed.empty()) trash::Withdraw(trashed);
  errno = error;
  return false;
}

std::string StagingRoot(const std::string& programFolder) { return programFolder + "Zips/"; }

// programFolder must end with a separator because the parts are joined as they are: "/opt/app/"
// and pid 4242 give "/opt/app/Zips/4242/".
std::string RunStagingFolder(const std::string& programFolder, long long pid) {
  return StagingRoot(programFolder) + std::to_string(pid) + "/";
}

// Only 1 to 10 digits are accepted, so std::stoll cannot overflow or throw. "4242" gives 4242,
// while "42a", "" and an 11-digit name give 0. "0" also gives 0, the same as a name that is not a
// process id.
long long StagingFolderProcess(const std::string& folderName) {
  if (folderName.empty() || folderName.size() > 10) return 0;
  for (char c : folderName)
    if (c < '0' || c > '9') return 0;
  return std::stoll(folderName);
}

std::string ZipLogEntry(const std::string& archiveName, int code, const std::string& message) {
  std::string entry = dates::ShortDate(dates::Now()) + " ZipFile:" + archiveName +
                      " ErrorCode:" + std::to_string(code) + " Message:" + message;
  // The zero byte is pushed as content of the string, so it stays part of what is written.
  entry.push_back('\0');
  return entry;
}

bool IsZipError(int code) {
  return code != zip::kMsgInputFileMissing && code != zip::kMsgInformation && code != zip::kMsgUnattendedWarning;
}

std::string ZipErrorBoxText(const std::string& archiveName, int code, const std::string& message) {
  return archiveName + " encountered some errors.\nZip Erro Code: " + std::to_string(code) +
         "\nZip Error Message: " + message;
}

std::string UnsupportedArchiveText(const std::string& archiveName) {
  return archiveName + " is an unsusported archive format.";
}

// Each failure goes on its own line under the heading; an empty list gives the heading alone.
std::string RunFailuresText(const std::vector<std::string>& failures) {
  std::string text = "Installing met these problems:";
  for (const std::string& f : failures) text += "\n" + f;
  return text;
}

// A newline is put only between lines, so an empty list gives an empty text.
std::string KeptSettingsText(const std::vector<std::string>& targets) {
  std::string text;
  for (const std::string& target : targets)
    text +=
        (text.empty() ? "" : "\n") + ("kept the existing " + target + ": an archive never replaces a settings file");
  return text;
}

std::string NoGameText() { return "No game was found: nothing was installed."; }

std::string StoppedWaitingText() {
  return "Installing was stopped while it waited for another Corvane: nothing was installed.";
}

std::string MapsListedAfterStartText() {
  return "The game lists the new maps after its next start, when it has made their cache records.";
}

std::string UnreadableLogText(const std::string& reason) {
  return "The install log cannot be read, so nothing was installed: " + reason;
}

std::string NothingReadText(const std::string& archiveName) {
  return archiveName + ": nothing could be read from the archive.";
}

std::string OverlappingEntryText(const std::string& archiveName, const std::string& entryName) {
  return archiveName + " was refused: the data of " + entryName + " overlaps another entry's.";
}

std::string NoRoomText(const std::string& archiveName, const std::string& entryName, uint64_t size,
                       const std::string& folder) {
  return archiveName + " was refused: " + entryName + " (" + std::to_string(size) +
         " bytes) is larger than the free space of " + folder + ".";
}

std::string StagingTooSmallText(const std::string& archiveName, uint64_t total, const std::string& stagingFolder) {
  return archiveName + " was refused: its files (" + std::to_string(total) +
         " bytes) are larger than the free space of the staging folder " + stagingFolder + ".";
}

std::string StagingFullText(const std::string& stagingFolder) {
  return "the staging folder " + stagingFolder + " is full";
}

std::string SkippedLinkText(const std::string& archiveName, const std::string& entryName) {
  return archiveName + ": " + entryName + " was skipped: it is a symbolic link.";
}

std::string SkippedNameText(const std::string& archiveName, const std::string& name) {
  std::string shown;
  // Bytes are compared as unsigned, so bytes from 0x80 up pass through unchanged. For example,
  // "a\tb" shows as "a<TAB>b", and byte 27 shows as "<27>".
  for (char c : name) {
    if (c == '\t')
      shown += "<TAB>";
    else if (c == '\r')
      shown += "<CR>";
    else if (c == '\n')
      shown += "<LF>";
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      shown += "<" + std::to_string(static_cast<unsigned char>(c)) + ">";
    else
      shown += c;
  }
  return archiveName + ": " + shown + " was skipped: " + UninstallableNameReason(name) + ".";
}

std::string NotPlacedText(const std::string& archiveName, const std::string& name, const std::string& folder,
                          const std::string& reason) {
  return archiveName + ": " + name + " was not installed in " + folder + ": " + reason + ".";
}

// As in KeptSettingsText, lines are joined with newlines only between them, and no names give an
// empty text.
std::string AnotherBuildsText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : "\n") + name +
            " replaces another build of the same package: servers that have the old one will refuse to let you join";
  return text;
}

}  // namespace installer
