#pragma once
// File operations with the meaning the program relies on: a rename or move
// never replaces an existing file, results are returned rather than thrown,
// and whole files are written atomically (temporary file, then rename).
//
// In test builds every operation that changes the disk passes a fault hook
// first, so that tests can make a write, move or deletion fail without file
// modes (tests run as root, where read-only files do not fail).
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace files {

// The error raised where a whole operation cannot go on (a file that cannot
// be read or written); the main window shows its message in the error box.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Read: reading a file; List: reading a folder's entries (an unreadable
// folder lists nothing).
enum class FileOp { Write, Delete, Rename, Copy, CreateFolder, SetTime, Read, List };

// Free bytes for an unprivileged writer on the file system of the folder;
// nullopt when it cannot be told.
std::optional<uint64_t> FreeSpace(const std::string& folder);

#ifdef CORVANE_TEST_HOOKS
// The seams of the tests, built only into test and benchmark builds.
//
// Returns true when the operation on that path must fail.
using FaultHook = std::function<bool(FileOp, const std::string& path)>;
void SetFaultHook(FaultHook hook);  // an empty hook removes it
// For writers outside this file (streamed extraction): true when the hook
// makes that operation on that path fail.
bool FaultInjected(FileOp op, const std::string& path);
// The system error an injected fault reports (EACCES unless set; ENOSPC
// fakes a full disk). 0 restores the default.
void SetInjectedErrno(int error);
int InjectedErrno();
// Fakes the free space of folders; an empty hook removes it.
using FreeSpaceHook = std::function<std::optional<uint64_t>(const std::string& folder)>;
void SetFreeSpaceHook(FreeSpaceHook hook);

// A stopping point: when CORVANE_EXIT_AT_STEP=N is set in the environment,
// the process ends at once (_exit, as a kill would leave it) at the N-th
// stopping point it passes. Every change to the disk passes one.
void StoppingPoint();
// Whether CORVANE_EXIT_AT_STEP is set, so that a writer may offer a kill a
// moment it would otherwise never have (half of a line written).
bool StoppingPointsActive();
#else
inline bool FaultInjected(FileOp, const std::string&) { return false; }
inline int InjectedErrno() { return EACCES; }
inline void StoppingPoint() {}
inline bool StoppingPointsActive() { return false; }
#endif

// Temporary files of the program: atomic writes and extraction write under
// ".corvane-tmp-<process id>-..." beside their target. A leftover is such a
// file whose process no longer runs, so that it can only be what a killed
// run left behind.
std::string TempPrefix();  // ".corvane-tmp-<this process id>-"
bool IsLeftoverTempName(const std::string& name);
// True when no process with that id runs any more.
bool ProcessGone(long long pid);
// Removes the leftovers directly in the folder; returns how many.
int RemoveLeftoverTempFiles(const std::string& folder);

bool FileExists(const std::string& path);  // anything but a folder
bool DirectoryExists(const std::string& path);
// Whether the user may create and replace files in the folder. Asks the
// system (so root passes); the fault hook's Write on the folder says no.
bool FolderWritable(const std::string& folder);

bool DeleteFile(const std::string& path);
// Renames or moves within or across file systems; fails when a different
// file already exists at the target (a change of letter case only is fine).
bool RenameFile(const std::string& from, const std::string& to);
// RenameFile for a source that the caller has just found listed as a file,
// not a folder, in its folder's listing: the same moves and refusals without
// a look at the source first.
bool RenameListedFile(const std::string& from, const std::string& to);
// Moves over an existing target atomically: the target is either the old
// file or the new one, never missing.
bool ReplaceFile(const std::string& from, const std::string& to);
// Copies contents and last-write time; with failIfExists an existing target
// makes it fail, otherwise the target is replaced atomically.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);
bool ForceDirectories(const std::string& folder);
// Removes a folder that holds nothing; false when it holds something or
// cannot be removed.
bool RemoveEmptyFolder(const std::string& folder);

struct FileStat {
  uint64_t device = 0, inode = 0;  // which file it is, whatever its name
  int64_t size = 0;
  int64_t mtimeSec = 0;  // last-write time, seconds since the epoch (UTC)
  int64_t mtimeNsec = 0;
};
std::optional<FileStat> StatFile(const std::string& path);
// The fields of a stat() answer that FileStat keeps.
FileStat FileStatOf(const struct stat& st);
bool SetFileTime(const std::string& path, int64_t mtimeSec);

struct DirEntry {
  std::string name;
  bool isFolder = false;
  int64_t size = 0;
  int64_t mtimeSec = 0;
};
// Every entry of the folder but "." and "..", hidden ones included, in the
// order the file system gives them. A missing folder gives no entry.
std::vector<DirEntry> ListDirectory(const std::string& folder);
// The names of the folder's entries that are not folders, in the same order,
// for callers that need no size or date: the folder's own entry types
// decide, and an entry is examined only where the file system gives no type
// or the entry is a link (a link to a folder counts as a folder).
std::vector<std::string> ListFileNames(const std::string& folder);
// The same names handed over one by one, for a caller that keeps them in
// its own storage.
void ForEachFileName(const std::string& folder, const std::function<void(std::string_view)>& take);

// Reads a whole file; throws FileError when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Writes a whole file through a temporary file in the same folder and a
// rename over the target; throws FileError (the given message, or the
// system's) when that fails, leaving any earlier file as it was.
//
// The program's own files (settings, install logs, map lists, the cache
// index) must never be replaced by less than they held, so an existing
// file is replaced only when it could be read first and has a write bit;
// the new file keeps the old one's mode and owner, and a symbolic link is
// followed so that its target is written and the link stays. With
// keepTextAfterNul, whatever followed the first NUL byte of the old file
// (text the line reader never saw) is written again after the new data.
void WriteFileAtomic(const std::string& path, const std::string& data, const std::string& failureMessage = {},
                     bool keepTextAfterNul = false);
// Writes a file the program makes again from its own data whenever it is
// needed (the tree text of the last install log view): a temporary file and
// a rename, so a reader never sees half of it, but without reading the old
// file first or waiting until the data is on the disk, which for a large
// file cost more than building it. A symbolic link is followed and an
// existing file keeps its mode. Throws FileError when that fails, leaving
// any earlier file as it was.
void WriteRebuiltFile(const std::string& path, const std::string& data);
// The file a path finally names once symbolic links are followed (the path
// itself when it is no link); the target need not exist.
std::string ResolveLinks(const std::string& path);
// Appends to a file, creating it; returns false on failure.
bool AppendToFile(const std::string& path, const std::string& data);
// Appends with one write and waits until the data is on the disk; throws
// FileError (the given message, or the system's) when that fails, after
// cutting the file back to its old length so that no part of the data
// stays. A symbolic link is followed.
// Creates the file with the data, durably, unless a file of that name
// exists: then nothing is written and the result is false. Throws FileError
// when it cannot be written.
bool CreateFileExclusively(const std::string& path, const std::string& data, const std::string& failureMessage = {});
void AppendDurably(const std::string& path, const std::string& data, const std::string& failureMessage = {});

}  // namespace files
