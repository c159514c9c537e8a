#pragma once
// The rules of installing one archive entry: where its name comes from, how
// it joins the archive's log record, whether an existing file is replaced,
// how the file is put in place, and the texts reported about a run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/LocalDates.h"

namespace installer {

// The entry's stored name reduced to its last component (after the last
// backslash, slash or colon).
std::string EntryFileName(const std::string& storedName);
// Whether a name can be placed and logged: a bare file name that holds no
// control character (a TAB or a line break would break the log's fields and
// lines; extraction writes none of them).
bool IsInstallableName(const std::string& name);
// Why a bare file name is not installable, in the words of the reports.
std::string UninstallableNameReason(const std::string& name);
// ".ut2" or ".unr", any case, whichever game is served.
bool IsMapFile(const std::string& name);

// Adds "name TAB date TAB" to the record: the first map at the front; the
// last entry at the front when no map was met; every other entry at the end.
void AddRecordPiece(std::string& record, bool& primaryPlaced, const std::string& name, const std::string& dateText,
                    bool isLastEntry);

enum class Placement {
  PlaceIfAbsent,  // move the staged file in; an existing file stays
  Replace,        // move the staged file over any existing file
  Keep,           // leave the existing file, place nothing
};
// The Smart Install table. `existingDate` is the DateText of the file at
// the target, empty when there is none. Throws std::runtime_error when that
// text does not parse back into a date.
Placement DecidePlacement(bool smartInstall, bool installOlder, const std::string& existingDate,
                          dates::LocalTime entryDate);

// Moves the staged file to the target. Nothing is lost on failure: when the
// staged file is missing, the target folder is missing or the move fails,
// the target keeps whatever it held. A replacement renames over the target
// in one step. No folder is created. Returns whether the file was placed.
// When deletions go to the Trash, a replaced file goes there: it is linked
// into the Trash first and the new file renamed over it, so the target is
// never missing; when that cannot be done nothing is placed and `why` says
// so.
// With `trashReplaced` off the replaced file is simply replaced (the run
// has kept it in its own store).
bool PlaceFile(const std::string& stagedPath, const std::string& targetPath, bool replace, std::string* why = nullptr,
               bool trashReplaced = true);

// The staging folder "Zips/" in the program folder, and the folder of its
// own that each run stages into there, named after the run's process.
std::string StagingRoot(const std::string& programFolder);
std::string RunStagingFolder(const std::string& programFolder, long long pid);
// The process a folder of the staging root belongs to; 0 when the name is
// not a process id.
long long StagingFolderProcess(const std::string& folderName);

// One ZipLog.log entry, ended by its zero byte.
std::string ZipLogEntry(const std::string& archiveName, int code, const std::string& message);
// The error box of a run.
std::string ZipErrorBoxText(const std::string& archiveName, int code, const std::string& message);
// The code the error box gives an archive of a format the component does
// not read.
constexpr int kUnsupportedArchiveCode = 2;
// Whether a message of the component is an error for the user: every code
// but its informational ones (0, 1 and the unattended warning).
bool IsZipError(int code);
std::string UnsupportedArchiveText(const std::string& archiveName);

// The lines of the message at the end of a run that met failures.
std::string RunFailuresText(const std::vector<std::string>& failures);
// The end of a run that replaced packages with other builds of themselves,
// one line each: "DM-Foo.ut2 replaces another build of the same package:
// servers that have the old one will refuse to let you join".
std::string AnotherBuildsText(const std::vector<std::string>& names);
// The end of a run that kept the game's settings files, one line each:
// "kept the existing System/UT2003.ini: an archive never replaces a
// settings file".
std::string KeptSettingsText(const std::vector<std::string>& targets);
std::string NoGameText();
std::string StoppedWaitingText();
// Said once at the end of a run that placed maps in a game that lists new
// maps only after it has started once more.
std::string MapsListedAfterStartText();
std::string UnreadableLogText(const std::string& reason);
std::string NothingReadText(const std::string& archiveName);
std::string OverlappingEntryText(const std::string& archiveName, const std::string& entryName);
std::string NoRoomText(const std::string& archiveName, const std::string& entryName, uint64_t size,
                       const std::string& folder);
std::string StagingTooSmallText(const std::string& archiveName, uint64_t total, const std::string& stagingFolder);
std::string StagingFullText(const std::string& stagingFolder);
std::string SkippedLinkText(const std::string& archiveName, const std::string& entryName);
// The name shown with its TABs and line breaks spelt out.
std::string SkippedNameText(const std::string& archiveName, const std::string& name);
std::string NotPlacedText(const std::string& archiveName, const std::string& name, const std::string& folder,
                          const std::string& reason);

}  // namespace installer
