#pragma once
// The install log: one record per installed archive, a line of TAB-ended
// fields (primary file, its date, archive name, archive date, then every
// other file and its date). The functions taking a path read the whole file
// afresh; an operation that asks several questions reads it once (LogFile)
// and asks the functions taking its lines.
#include <string>
#include <vector>

#include "platform/LocalDates.h"

namespace installlog {

// Replaces the list with the file's lines when the file exists, after
// cutting a torn line that an interrupted append left (see LogFile).
void LoadInstallLog(const std::string& logPath, std::vector<std::string>& lines);
// The same read, giving the log's text whole (textlines::LineViews gives
// its lines); empty when there is no log.
std::string LoadInstallLogText(const std::string& logPath);
void SaveInstallLog(const std::string& logPath, const std::vector<std::string>& lines);
void AppendLogRecord(const std::string& logPath, const std::string& record);
// Removes the first line equal to the record (locale case ignored); the
// file is written also when no line matched.
void RemoveLogRecord(const std::string& logPath, const std::string& record);

// The first line that begins with the text (ASCII case ignored), or empty.
std::string FindFileRecord(const std::string& logPath, const std::string& text);
// Whether a line already records what the record does: it begins with the
// record (ASCII case ignored), or its first fields name the same files with
// the same dates, a date written in another locale's format counting as the
// date it stands for.
bool HasSameRecord(const std::string& logPath, const std::string& record);
bool HasSameRecordIn(const std::vector<std::string>& lines, const std::string& record);
// The first line whose text after its second TAB begins with the name.
std::string FindArchiveRecord(const std::string& logPath, const std::string& archiveName);
std::string FindArchiveRecordIn(const std::vector<std::string>& lines, const std::string& archiveName);
// Field 3 of a record.
std::string RecordArchiveName(const std::string& record);
// Appends fields 1, 3, 5, ...; without keepArchive, drops the second entry
// when its extension is ".zip" (any case), or that of another archive
// format but ".exe" (ArchiveExtensions).
void RecordFileList(const std::string& record, std::vector<std::string>& list, bool keepArchive);
// Lines that contain the text anywhere, locale case ignored; 0 for "".
int CountRecordsContaining(const std::string& logPath, const std::string& text);
int CountRecordsContainingIn(const std::vector<std::string>& lines, const std::string& text);
// The DateText recorded for a file in the (oldest) record of the archive.
std::string RecordedFileDate(const std::string& logPath, const std::string& archiveName, const std::string& fileName);
// The field after the first field of the record equal to the file name
// (locale case ignored), or empty.
std::string RecordedFileDateIn(const std::string& record, const std::string& fileName);
// A file's last-write time as DateText (two-second resolution), or empty.
std::string FileDateText(const std::string& path);

// The record's fields (the text after the last TAB belongs to none).
std::vector<std::string> SplitRecordFields(const std::string& record);

}  // namespace installlog
