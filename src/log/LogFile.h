#pragma once
// The install log as one operation holds it: read once, kept in memory,
// and changed with as little writing as keeps the file exactly what writing
// it whole would give. A new record is appended with one durable write when
// the file on disk holds just its lines, each ended by CR LF; otherwise (a
// hand-edited file, a byte-order mark, text after a NUL) the file is written
// whole once, after which it has that form.
//
// A torn last line is never left: before its first append the object puts
// a marker beside the log naming this process; the next read that finds the
// marker of a process that is gone cuts whatever follows the last line
// break (the file ended with one when the appends began, and every append
// ends with one), then removes the marker.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace installlog {

class LogFile {
 public:
  explicit LogFile(std::string path);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Reads the file as it is now (a missing file is an empty log); throws
  // files::FileError when it cannot be read.
  void Load();
  // Reads again only when the file is no longer what this object last read
  // or wrote (another operation changed it meanwhile).
  void Refresh();

  const std::string& Path() const { return path_; }
  // The lines as strings, made on the first call after a change: an
  // install run, which only looks records up and appends, never makes
  // them.
  const std::vector<std::string>& Lines() const;

  // Whether a line already records what the record does (see the
  // path-taking HasSameRecord).
  bool HasSameRecord(const std::string& record) const;
  // Adds the record as the last line.
  void Append(const std::string& record);
  // Removes the first line equal to the record (locale case ignored) and
  // writes the file, also when no line matched.
  void Remove(const std::string& record);
  // Writes the lines given in place of the file's.
  void Save(std::vector<std::string> lines);
  // Ends the appends of this object (removes its marker); also on
  // destruction.
  void Close();

  // The marker beside a log and, for tests, the repair a read makes.
  static std::string MarkerPath(const std::string& logPath);
  // Cuts a torn last line left by a process that is gone; returns whether
  // the file was changed.
  static bool RepairTornAppend(const std::string& logPath);

 private:
  struct Seen {
    uint64_t device = 0, inode = 0;
    int64_t size = -1, mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const Seen& o) const {
      return device == o.device && inode == o.inode && size == o.size && mtimeSec == o.mtimeSec &&
             mtimeNsec == o.mtimeNsec;
    }
  };
  static Seen Look(const std::string& path);
  void Clear();
  void AddLine(std::string_view line);
  void IndexLine(size_t i);
  void Reindex();
  void WriteWhole();

  std::string path_;
  // The file's text as last read, and the lines added or written since;
  // views_ holds every line, in order, as a view into one of them. A
  // deque, because adding to it never moves what it holds.
  std::string text_;
  std::deque<std::string> added_;
  std::vector<std::string_view> views_;
  mutable std::vector<std::string> lines_;
  mutable bool linesMade_ = false;
  // Lines by a hash of their first field, ASCII upper-cased: a record can
  // only be the same as a line that begins with the same file name. An
  // open-addressing table of line numbers plus one (0: free), at most half
  // full, so that reading a log of 20,000 records makes one allocation for
  // its index, not one per line.
  std::vector<uint32_t> slots_;
  // The file held exactly its lines, each ended by CR LF, when last seen.
  bool plain_ = false;
  bool loaded_ = false;
  bool markerPlaced_ = false;
  Seen seen_;
};

}  // namespace installlog
