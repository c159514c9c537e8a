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

size_t FirstFieldLength(std::string_view line) { return std::min(line.find('\t'), line.size()); }

// FNV-1a over the first field with ASCII letters upper-cased.
uint64_t FirstFieldKey(std::string_view line) {
  uint64_t hash = 1469598103934665603ull;
  for (size_t i = 0, n = FirstFieldLength(line); i < n; ++i)
    hash = (hash ^ static_cast<unsigned char>(AsciiUpper(line[i]))) * 1099511628211ull;
  return hash;
}

bool SameFirstField(std::string_view a, std::string_view b) {
  const size_t n = FirstFieldLength(a);
  if (FirstFieldLength(b) != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Whether `content` is exactly `lines` (its own lines, as views into it),
// each ended by CR LF, as writing them whole gives. Lines split from the
// text hold no line break, so each must begin just after the CR LF that
// ends the one before.
bool IsWholeWriteOf(const std::string& content, const std::vector<std::string_view>& lines) {
  size_t at = 0;
  for (std::string_view line : lines) {
    if (line.data() != content.data() + at || content.compare(at + line.size(), 2, "\r\n") != 0) return false;
    at += line.size() + 2;
  }
  return at == content.size();
}

bool SameLocaleText(const std::string& a, const std::string& b) { return text::LocaleUpper(a) == text::LocaleUpper(b); }

}  // namespace

LogFile::LogFile(std::string path) : path_(std::move(path)) { Reindex(); }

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

void LogFile::Clear() {
  text_.clear();
  added_.clear();
  views_.clear();
  lines_.clear();
  linesMade_ = false;
}

void LogFile::Load() {
  RepairTornAppend(path_);
  Clear();
  plain_ = true;  // a missing file is written whole by its first append
  seen_ = Look(path_);
  if (files::FileExists(path_)) {
    text_ = files::ReadWholeFile(path_);
    // A byte-order mark is no part of the first line.
    static const std::string bom = "\xEF\xBB\xBF";
    size_t start = 0;
    while (text_.compare(start, bom.size(), bom) == 0) start += bom.size();
    views_ = textlines::LineViews(std::string_view(text_).substr(start));
    plain_ = start == 0 && IsWholeWriteOf(text_, views_);
    // Stat again: a change between the stat and the read must not pass
    // for what was read.
    if (!(Look(path_) == seen_)) seen_ = Seen{};
  }
  Reindex();
  loaded_ = true;
}

const std::vector<std::string>& LogFile::Lines() const {
  if (!linesMade_) {
    lines_.assign(views_.begin(), views_.end());
    linesMade_ = true;
  }
  return lines_;
}

void LogFile::AddLine(std::string_view line) {
  added_.emplace_back(line);
  views_.push_back(added_.back());
  if (linesMade_) lines_.emplace_back(line);
  IndexLine(views_.size() - 1);
}

void LogFile::Refresh() {
  if (!loaded_ || !(Look(path_) == seen_) || seen_.size < 0) Load();
}

void LogFile::IndexLine(size_t i) {
  if ((i + 1) * 2 > slots_.size()) {
    Reindex();
    return;
  }
  const size_t mask = slots_.size() - 1;
  size_t slot = FirstFieldKey(views_[i]) & mask;
  while (slots_[slot] != 0) slot = (slot + 1) & mask;
  slots_[slot] = static_cast<uint32_t>(i + 1);
}

void LogFile::Reindex() {
  size_t size = 16;
  while (size < views_.size() * 2 + 2) size *= 2;
  slots_.assign(size, 0);
  for (size_t i = 0; i < views_.size(); ++i) IndexLine(i);
}

bool LogFile::HasSameRecord(const std::string& record) const {
  if (record.find('\t') == std::string::npos) return HasSameRecordIn(Lines(), record);
  // Both ways of being the same need the line's first field to be the
  // record's, ASCII case ignored. Lines whose field only shares its hash
  // are left out here.
  std::vector<std::string> candidates;
  const size_t mask = slots_.size() - 1;
  for (size_t slot = FirstFieldKey(record) & mask; slots_[slot] != 0; slot = (slot + 1) & mask)
    if (SameFirstField(views_[slots_[slot] - 1], record)) candidates.emplace_back(views_[slots_[slot] - 1]);
  return HasSameRecordIn(candidates, record);
}

void LogFile::Append(const std::string& record) {
  Refresh();
  // A log that is not there yet is made in one step, and only while it is
  // still not there: a log another process made meanwhile is appended to,
  // never written over.
  if (plain_ && views_.empty() && !files::FileExists(path_)) {
    if (files::CreateFileExclusively(path_, record + "\r\n")) {
      AddLine(record);
      seen_ = Look(path_);
      return;
    }
    Load();
  }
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
  AddLine(record);
  try {
    if (canAppend && markerPlaced_ && files::FileExists(path_)) {
      files::AppendDurably(path_, record + "\r\n");
      seen_ = Look(path_);
    } else {
      WriteWhole();
    }
  } catch (...) {
    Load();
    throw;
  }
}

void LogFile::Remove(const std::string& record) {
  Refresh();
  std::vector<std::string> lines = Lines();
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (SameLocaleText(*it, record)) {
      lines.erase(it);
      break;
    }
  }
  Save(std::move(lines));
}

void LogFile::Save(std::vector<std::string> lines) {
  Clear();
  views_.reserve(lines.size());
  for (std::string& line : lines) {
    added_.push_back(std::move(line));
    views_.push_back(added_.back());
  }
  Reindex();
  try {
    WriteWhole();
  } catch (...) {
    Load();
    throw;
  }
}

void LogFile::WriteWhole() {
  SaveInstallLog(path_, Lines());
  seen_ = Look(path_);
  // Text after a NUL in the old file is kept by the writer, so the file
  // may hold more than the lines.
  int64_t written = 0;
  for (std::string_view line : views_) written += static_cast<int64_t>(line.size()) + 2;
  plain_ = seen_.size == written;
}

void LogFile::Close() {
  if (!markerPlaced_) return;
  markerPlaced_ = false;
  files::DeleteFile(MarkerPath(path_));
}

}  // namespace installlog
