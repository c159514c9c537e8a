/*
 * Reads and queries the install log, which holds one line per record. The queries that take a path
 * load the whole file through Load, which repairs a torn append first, then pass the lines to
 * their In counterparts. Appending and removing go through LogFile. Files are matched by name, and
 * dates by their text or by the time they parse to.
 */
#include "log/InstallLog.h"

#include "archives/ArchiveExtensions.h"
#include "log/LogFile.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

namespace installlog {
namespace {

std::vector<std::string> Load(const std::string& logPath) {
  std::vector<std::string> lines;
  LoadInstallLog(logPath, lines);
  return lines;
}

// Equal in the locale's case-insensitive sense.
bool SameLocaleText(const std::string& a, const std::string& b) { return text::LocaleUpper(a) == text::LocaleUpper(b); }

}  // namespace

void LoadInstallLog(const std::string& logPath, std::vector<std::string>& lines) {
  // The repair runs before the existence check because it may cut the file, so that a torn line
  // left by a dead process is never read as a record.
  LogFile::RepairTornAppend(logPath);
  if (!files::FileExists(logPath)) return;
  lines = textlines::LoadFromFile(logPath);
}

std::string LoadInstallLogText(const std::string& logPath) {
  LogFile::RepairTornAppend(logPath);
  if (!files::FileExists(logPath)) return {};
  return textlines::LoadText(logPath);
}

void SaveInstallLog(const std::string& logPath, const std::vector<std::string>& lines) {
  textlines::SaveToFile(logPath, lines);
}

void AppendLogRecord(const std::string& logPath, const std::string& record) {
  // Each call loads and writes through its own LogFile, whose destructor removes any append marker
  // it placed.
  LogFile log(logPath);
  log.Load();
  log.Append(record);
}

void RemoveLogRecord(const std::string& logPath, const std::string& record) {
  LogFile log(logPath);
  log.Load();
  log.Remove(record);
}

std::string FindFileRecord(const std::string& logPath, const std::string& text) {
  for (const std::string& line : Load(logPath))
    if (text::StartsWithText(line, text)) return line;
  return {};
}

namespace {

bool SameDate(const std::string& a, const std::string& b) {
  // Equal text needs no parsing. Otherwise both dates must parse, so two unparsable dates that
  // differ count as different.
  if (a == b) return true;
  const std::optional<dates::LocalTime> ta = dates::ParseDateText(a), tb = dates::ParseDateText(b);
  return ta && tb && *ta == *tb;
}

}  // namespace

bool HasSameRecord(const std::string& logPath, const std::string& record) {
  return HasSameRecordIn(Load(logPath), record);
}

bool HasSameRecordIn(const std::vector<std::string>& lines, const std::string& record) {
  const std::vector<std::string> wanted = SplitRecordFields(record);
  for (const std::string& line : lines) {
    // A line that begins with the record matches at once. Otherwise the fields are compared
    // pairwise: even ones as names with ASCII case ignored, odd ones as dates.
    if (text::StartsWithText(line, record)) return true;
    const std::vector<std::string> fields = SplitRecordFields(line);
    // A record with no TAB has no fields and matches only by prefix. A shorter line cannot hold
    // every wanted field.
    if (wanted.empty() || fields.size() < wanted.size()) continue;
    bool same = true;
    for (size_t i = 0; same && i < wanted.size(); ++i)
      same = i % 2 == 0 ? text::SameText(fields[i], wanted[i]) : SameDate(fields[i], wanted[i]);
    if (same) return true;
  }
  return false;
}

std::string FindArchiveRecord(const std::string& logPath, const std::string& archiveName) {
  return FindArchiveRecordIn(Load(logPath), archiveName);
}

std::string FindArchiveRecordIn(const std::vector<std::string>& lines, const std::string& archiveName) {
  for (const std::string& line : lines) {
    // Field 3 starts after the second TAB: for "a\td\tpak.zip\t..." the name is tested against
    // "pak.zip\t...".
    size_t first = line.find('\t');
    if (first == std::string::npos) continue;
    size_t second = line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    if (text::StartsWithText(line.substr(second + 1), archiveName)) return line;
  }
  return {};
}

std::vector<std::string> SplitRecordFields(const std::string& record) {
  std::vector<std::string> fields;
  size_t start = 0;
  // Each field ends at a TAB, so "a\tb\tc" gives {"a","b"} and a line without a TAB gives none.
  for (size_t tab = record.find('\t'); tab != std::string::npos; tab = record.find('\t', start)) {
    fields.push_back(record.substr(start, tab - start));
    start = tab + 1;
  }
  return fields;
}

std::string RecordArchiveName(const std::string& record) {
  std::vector<std::string> fields = SplitRecordFields(record);
  return fields.size() >= 3 ? fields[2] : std::string();
}

void RecordFileList(const std::string& record, std::vector<std::string>& list, bool keepArchive) {
  std::vector<std::string> fields = SplitRecordFields(record);
  const size_t before = list.size();
  // Even indexes hold file names; the odd indexes between them hold their dates.
  for (size_t i = 0; i < fields.size(); i += 2) list.push_back(fields[i]);
  // The archive is the second name this record contributed. It is no file
  // of the game: an archive of any extension but ".exe" (which a game file
  // may have) is left out like a ".zip".
  if (!keepArchive && list.size() - before > 1 && archives::HasArchiveExtension(list[before + 1]) &&
      !SameLocaleText(text::ExtractFileExt(list[before + 1]), ".exe"))
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(before + 1));
}

int CountRecordsContaining(const std::string& logPath, const std::string& text) {
  if (text.empty()) return 0;
  return CountRecordsContainingIn(Load(logPath), text);
}

int CountRecordsContainingIn(const std::vector<std::string>& lines, const std::string& text) {
  if (text.empty()) return 0;
  const std::string needle = text::LocaleUpper(text);
  int count = 0;
  for (const std::string& line : lines)
    if (text::LocaleUpper(line).find(needle) != std::string::npos) ++count;
  return count;
}

std::string RecordedFileDate(const std::string& logPath, const std::string& archiveName, const std::string& fileName) {
  return RecordedFileDateIn(FindArchiveRecord(logPath, archiveName), fileName);
}

std::string RecordedFileDateIn(const std::string& record, const std::string& fileName) {
  std::vector<std::string> fields = SplitRecordFields(record);
  for (size_t i = 0; i < fields.size(); ++i)
    if (SameLocaleText(fields[i], fileName)) return i + 1 < fields.size() ? fields[i + 1] : std::string();
  return {};
}

std::string FileDateText(const std::string& path) {
  std::optional<files::FileStat> st = files::StatFile(path);
  if (!st) return {};
  // The time is cut to two-second steps before it becomes text.
  return dates::DateText(dates::TruncateToTwoSeconds(dates::FromUnixTime(st->mtimeSec)));
}

}  // namespace installlog
