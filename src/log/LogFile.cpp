#include "log/LogFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

namespace installlog {
namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

size_t FirstFieldLength(const std::string& line) { return std::min(line.find('\t'), line.size()); }

// FNV-1a over the first field with ASCII letters upper-cased.
uint64_t FirstFieldKey(const std::string& line) {
  uint64_t hash = 1469598103934665603ull;
  for (size_t i = 0, n = FirstFieldLength(line); i < n; ++i)
    hash = (hash ^ static_cast<unsigned char>(AsciiUpper(line[i]))) * 1099511628211ull;
  return hash;
}

bool SameFirstField(const std::string& a, const std::string& b) {
  const size_t n = FirstFieldLength(a);
  if (FirstFieldLength(b) != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Whether `content` is exactly `lines`, each ended by CR LF, as writing them
// whole gives; checked in place, without making that text.
bool IsWholeWriteOf(const std::string& content, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    if (content.compare(at, line.size(), line) != 0 || content.compare(at + line.size(), 2, "\r\n") != 0) return false;
    at += line.size() + 2;
  }
  return at == content.size();
}

bool SameLocaleText(const std::string& a, const std::string& b) { return text::LocaleUpper(a) == text::LocaleUpper(b); }

}  // namespace

LogFile::LogFile(std::string path) : path_(std::move(path)) {}

LogFile::~LogFile() { Close(); }

std::string LogFile::MarkerPath(const std::string& logPath) {
  return text::ExtractFilePath(logPath) + ".corvane-append-" + text::ExtractFileName(logPath);
}

bool LogFile::RepairTornAppend(const std::string& logPath) {
  const std::string marker = MarkerPath(logPath);
  if (!files::FileExists(marker)) return false;
  std::string owner;
  try {
    owner = files::ReadWholeFile(marker);
  } catch (const files::FileError&) {
    return false;  // cannot tell whose it is: leave everything as it is
  }
  const long long pid = std::atoll(owner.c_str());
  // A running process is between two appends, or in one: the file is its.
  if (pid > 0 && !files::ProcessGone(pid)) return false;
  bool changed = false;
  if (files::FileExists(logPath)) {
    const std::string content = files::ReadWholeFile(logPath);
    const size_t size = content.size();
    if (size > 0 && !(size >= 2 && content.compare(size - 2, 2, "\r\n") == 0)) {
      const size_t lastBreak = content.rfind("\r\n");
      files::WriteFileAtomic(logPath,
                             lastBreak == std::string::npos ? std::string() : content.substr(0, lastBreak + 2));
      changed = true;
    }
  }
  files::DeleteFile(marker);
  return changed;
}

LogFile::Seen LogFile::Look(const std::string& path) {
  Seen s;
  if (std::optional<files::FileStat> st = files::StatFile(files::ResolveLinks(path))) {
    s.device = st->device;
    s.inode = st->inode;
    s.size = st->size;
    s.mtimeSec = st->mtimeSec;
    s.mtimeNsec = st->mtimeNsec;
  }
  return s;
}

void LogFile::Load() {
  RepairTornAppend(path_);
  lines_.clear();
  byFirstField_.clear();
  plain_ = true;  // a missing file is written whole by its first append
  seen_ = Look(path_);
  if (files::FileExists(path_)) {
    const std::string content = files::ReadWholeFile(path_);
    // A byte-order mark is no part of the first line.
    static const std::string bom = "\xEF\xBB\xBF";
    size_t start = 0;
    while (content.compare(start, bom.size(), bom) == 0) start += bom.size();
    lines_ = textlines::SplitLines(start > 0 ? content.substr(start) : content);
    plain_ = start == 0 && IsWholeWriteOf(content, lines_);
    // Stat again: a change between the stat and the read must not pass
    // for what was read.
    if (!(Look(path_) == seen_)) seen_ = Seen{};
  }
  byFirstField_.reserve(lines_.size());
  for (size_t i = 0; i < lines_.size(); ++i) IndexLine(i);
  loaded_ = true;
}

void LogFile::Refresh() {
  if (!loaded_ || !(Look(path_) == seen_) || seen_.size < 0) Load();
}

void LogFile::IndexLine(size_t i) { byFirstField_.emplace(FirstFieldKey(lines_[i]), i); }

bool LogFile::HasSameRecord(const std::string& record) const {
  if (record.find('\t') == std::string::npos) return HasSameRecordIn(lines_, record);
  // Both ways of being the same need the line's first field to be the
  // record's, ASCII case ignored. Lines whose field only shares its hash
  // are left out here.
  auto range = byFirstField_.equal_range(FirstFieldKey(record));
  std::vector<std::string> candidates;
  for (auto it = range.first; it != range.second; ++it)
    if (SameFirstField(lines_[it->second], record)) candidates.push_back(lines_[it->second]);
  return HasSameRecordIn(candidates, record);
}

void LogFile::Append(const std::string& record) {
  Refresh();
  const bool canAppend = plain_;
  if (canAppend && !markerPlaced_) {
    try {
      files::WriteFileAtomic(MarkerPath(path_), std::to_string(::getpid()));
      markerPlaced_ = true;
    } catch (const files::FileError&) {
      // Without the marker a torn line could not be told from a hand-typed
      // one: this run writes the file whole instead.
    }
  }
  lines_.push_back(record);
  IndexLine(lines_.size() - 1);
  try {
    if (canAppend && markerPlaced_ && files::FileExists(path_)) {
      files::AppendDurably(path_, record + "\r\n");
      seen_ = Look(path_);
    } else {
      WriteWhole();
    }
  } catch (...) {
    lines_.pop_back();
    Load();
    throw;
  }
}

void LogFile::Remove(const std::string& record) {
  Refresh();
  std::vector<std::string> lines = lines_;
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (SameLocaleText(*it, record)) {
      lines.erase(it);
      break;
    }
  }
  Save(std::move(lines));
}

void LogFile::Save(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  try {
    WriteWhole();
  } catch (...) {
    Load();
    throw;
  }
  byFirstField_.clear();
  for (size_t i = 0; i < lines_.size(); ++i) IndexLine(i);
}

void LogFile::WriteWhole() {
  SaveInstallLog(path_, lines_);
  seen_ = Look(path_);
  // Text after a NUL in the old file is kept by the writer, so the file
  // may hold more than the lines.
  int64_t written = 0;
  for (const std::string& line : lines_) written += static_cast<int64_t>(line.size()) + 2;
  plain_ = seen_.size == written;
}

void LogFile::Close() {
  if (!markerPlaced_) return;
  markerPlaced_ = false;
  files::DeleteFile(MarkerPath(path_));
}

}  // namespace installlog
