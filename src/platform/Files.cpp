#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/Text.h"

namespace files {
namespace {

#ifdef CORVANE_TEST_HOOKS
std::mutex g_hookMutex;
FaultHook g_hook;
FreeSpaceHook g_freeSpaceHook;
std::atomic<int> g_injectedErrno{0};

bool HookSays(FileOp op, const std::string& path) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  return g_hook && g_hook(op, path);
}
#else
bool HookSays(FileOp, const std::string&) { return false; }
#endif

// Every change to the disk asks here first; a fault comes with its errno.
// Reads and questions (may this folder be written?) are no stopping points.
bool Faulted(FileOp op, const std::string& path) {
  if (op != FileOp::Read && op != FileOp::List) StoppingPoint();
  bool fault = HookSays(op, path);
  if (fault) errno = InjectedErrno();
  return fault;
}

constexpr const char kTempMark[] = ".corvane-tmp-";

std::string TempNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return text::ExtractFilePath(path) + TempPrefix() + std::to_string(counter++) + "-" + text::ExtractFileName(path);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies the file's bytes and last-write time to a new file at `to`.
bool CopyContents(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(in);
    return false;
  }
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  std::vector<char> buf(1 << 20);
  for (;;) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!WriteAll(out, buf.data(), static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (ok && ::futimens(out, times) != 0) ok = false;
  if (::close(out) != 0) ok = false;
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

}  // namespace

#ifdef CORVANE_TEST_HOOKS
void SetFaultHook(FaultHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_hook = std::move(hook);
}

bool FaultInjected(FileOp op, const std::string& path) { return Faulted(op, path); }

void SetInjectedErrno(int error) { g_injectedErrno = error; }

int InjectedErrno() {
  int e = g_injectedErrno;
  return e != 0 ? e : EACCES;
}

void SetFreeSpaceHook(FreeSpaceHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_freeSpaceHook = std::move(hook);
}

namespace {
long long StopAt() {
  static const long long stopAt = [] {
    const char* v = std::getenv("CORVANE_EXIT_AT_STEP");
    return v ? std::atoll(v) : 0LL;
  }();
  return stopAt;
}
}  // namespace

bool StoppingPointsActive() { return StopAt() > 0; }

void StoppingPoint() {
  const long long stopAt = StopAt();
  if (stopAt <= 0) return;
  static std::atomic<long long> passed{0};
  if (++passed == stopAt) ::_exit(86);
}
#endif

std::optional<uint64_t> FreeSpace(const std::string& folder) {
#ifdef CORVANE_TEST_HOOKS
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    if (g_freeSpaceHook) return g_freeSpaceHook(folder);
  }
#endif
  struct statvfs st {};
  if (folder.empty() || ::statvfs(folder.c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

std::string TempPrefix() { return kTempMark + std::to_string(::getpid()) + "-"; }

bool IsLeftoverTempName(const std::string& name) {
  const size_t mark = sizeof kTempMark - 1;
  if (name.compare(0, mark, kTempMark) != 0) return false;
  size_t end = mark;
  while (end < name.size() && end - mark < 10 && name[end] >= '0' && name[end] <= '9') ++end;
  if (end == mark || end + 1 >= name.size() || name[end] != '-') return false;
  long long pid = std::atoll(name.substr(mark, end - mark).c_str());
  if (pid <= 0 || pid > 0x7fffffff) return false;
  // Only a process that is gone leaves its temporary files for good.
  return ProcessGone(pid);
}

bool ProcessGone(long long pid) {
  if (pid <= 0 || pid > 0x7fffffff) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int RemoveLeftoverTempFiles(const std::string& folder) {
  int removed = 0;
  for (const DirEntry& e : ListDirectory(folder))
    if (!e.isFolder && IsLeftoverTempName(e.name) && DeleteFile(folder + e.name)) ++removed;
  return removed;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderWritable(const std::string& folder) {
  std::string bare = folder;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  if (HookSays(FileOp::Write, bare) || HookSays(FileOp::Write, text::IncludeTrailingDelimiter(bare))) return false;
  return DirectoryExists(bare) && ::access(bare.c_str(), W_OK | X_OK) == 0;
}

bool DeleteFile(const std::string& path) {
  if (Faulted(FileOp::Delete, path)) return false;
  if (DirectoryExists(path)) return false;
  return ::unlink(path.c_str()) == 0;
}

namespace {

// The rename of RenameFile once the source is known to be there and to be
// no folder. Convert all Files renames tens of thousands of files in one
// go, so the source is looked at only when the target is in the way.
bool RenameKnownFile(const std::string& from, const std::string& to) {
  if (from == to) return true;
  // The target in the way may be the source itself under another spelling
  // (a case-insensitive file system): then the rename only changes the
  // spelling.
  auto targetIsSource = [&] {
    struct stat source {
    }, target{};
    return ::stat(from.c_str(), &source) == 0 && ::stat(to.c_str(), &target) == 0 && target.st_dev == source.st_dev &&
           target.st_ino == source.st_ino;
  };
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return targetIsSource() && ::rename(from.c_str(), to.c_str()) == 0;
  if (errno == EINVAL || errno == ENOSYS) {
    // File systems without no-replace renames: a hard link refuses an
    // existing target just the same.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return true;
    }
    if (errno == EEXIST) return targetIsSource() && ::rename(from.c_str(), to.c_str()) == 0;
    if (errno != EXDEV && errno != EPERM) return false;
  } else if (errno != EXDEV) {
    return false;
  }
  // Another file system: copy beside the target, then link it into place.
  std::string temp = TempNameBeside(to);
  if (!CopyContents(from, temp)) return false;
  bool placed = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
  if (!placed && (errno == EINVAL || errno == ENOSYS)) placed = ::link(temp.c_str(), to.c_str()) == 0;
  ::unlink(temp.c_str());
  if (!placed) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

bool RenameFile(const std::string& from, const std::string& to) {
  if (Faulted(FileOp::Rename, from) || Faulted(FileOp::Rename, to)) return false;
  struct stat source {};
  if (from.empty() || ::stat(from.c_str(), &source) != 0 || S_ISDIR(source.st_mode)) return false;
  return RenameKnownFile(from, to);
}

bool RenameListedFile(const std::string& from, const std::string& to) {
  if (Faulted(FileOp::Rename, from) || Faulted(FileOp::Rename, to)) return false;
  return !from.empty() && RenameKnownFile(from, to);
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  if (Faulted(FileOp::Rename, from) || Faulted(FileOp::Rename, to)) return false;
  if (!FileExists(from) || DirectoryExists(to)) return false;
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  std::string temp = TempNameBeside(to);
  if (!CopyContents(from, temp)) return false;
  if (::rename(temp.c_str(), to.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
  if (Faulted(FileOp::Copy, from) || Faulted(FileOp::Copy, to)) return false;
  if (!FileExists(from) || DirectoryExists(to)) return false;
  if (failIfExists && FileExists(to)) return false;
  std::string temp = TempNameBeside(to);
  if (!CopyContents(from, temp)) return false;
  bool placed;
  if (failIfExists) {
    placed = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    if (!placed && (errno == EINVAL || errno == ENOSYS)) placed = ::link(temp.c_str(), to.c_str()) == 0;
    ::unlink(temp.c_str());
  } else {
    placed = ::rename(temp.c_str(), to.c_str()) == 0;
    if (!placed) ::unlink(temp.c_str());
  }
  return placed;
}

bool ForceDirectories(const std::string& folder) {
  if (folder.empty()) return false;
  if (DirectoryExists(folder)) return true;
  if (Faulted(FileOp::CreateFolder, folder)) return false;
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::string parent = text::ExtractFilePath(path);
  if (!parent.empty() && parent != path && !DirectoryExists(parent) && !ForceDirectories(parent)) return false;
  return ::mkdir(path.c_str(), 0755) == 0 || DirectoryExists(path);
}

bool RemoveEmptyFolder(const std::string& folder) {
  if (folder.empty() || Faulted(FileOp::Delete, folder)) return false;
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return ::rmdir(path.c_str()) == 0;
}

std::optional<FileStat> StatFile(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return FileStatOf(st);
}

FileStat FileStatOf(const struct stat& st) {
  FileStat fs;
  fs.device = static_cast<uint64_t>(st.st_dev);
  fs.inode = static_cast<uint64_t>(st.st_ino);
  fs.size = st.st_size;
  fs.mtimeSec = st.st_mtim.tv_sec;
  fs.mtimeNsec = st.st_mtim.tv_nsec;
  return fs;
}

bool SetFileTime(const std::string& path, int64_t mtimeSec) {
  if (Faulted(FileOp::SetTime, path)) return false;
  struct timespec times[2];
  times[0].tv_sec = mtimeSec;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::vector<DirEntry> ListDirectory(const std::string& folder) {
  std::vector<DirEntry> entries;
  std::string dirPath = folder.empty() ? "/" : folder;
  if (Faulted(FileOp::List, dirPath)) return entries;
  DIR* dir = ::opendir(dirPath.c_str());
  if (!dir) return entries;
  int dfd = ::dirfd(dir);
  while (struct dirent* de = ::readdir(dir)) {
    if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0) continue;
    DirEntry e;
    e.name = de->d_name;
    struct stat st {};
    if (::fstatat(dfd, de->d_name, &st, 0) != 0) {
      // A dangling link or a file that vanished: list what the folder says.
      e.isFolder = de->d_type == DT_DIR;
    } else {
      e.isFolder = S_ISDIR(st.st_mode);
      e.size = st.st_size;
      e.mtimeSec = st.st_mtim.tv_sec;
    }
    entries.push_back(std::move(e));
  }
  ::closedir(dir);
  return entries;
}

void ForEachFileName(const std::string& folder, const std::function<void(std::string_view)>& take) {
  std::string dirPath = folder.empty() ? "/" : folder;
  if (Faulted(FileOp::List, dirPath)) return;
  DIR* dir = ::opendir(dirPath.c_str());
  if (!dir) return;
  int dfd = ::dirfd(dir);
  while (struct dirent* de = ::readdir(dir)) {
    if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0) continue;
    bool isFolder = de->d_type == DT_DIR;
    if (de->d_type == DT_UNKNOWN || de->d_type == DT_LNK) {
      struct stat st {};
      // A dangling link or a file that vanished: what the folder says.
      if (::fstatat(dfd, de->d_name, &st, 0) == 0) isFolder = S_ISDIR(st.st_mode);
    }
    if (!isFolder) take(de->d_name);
  }
  ::closedir(dir);
}

std::vector<std::string> ListFileNames(const std::string& folder) {
  std::vector<std::string> names;
  ForEachFileName(folder, [&](std::string_view name) { names.emplace_back(name); });
  return names;
}

std::string ReadWholeFile(const std::string& path) {
  int fd = Faulted(FileOp::Read, path) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  // Read straight into the string, sized by the file's length (plus room
  // to notice a file that grew meanwhile): a large log is not copied twice.
  std::string data;
  struct stat st {};
  size_t room = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536;
  size_t size = 0;
  for (;;) {
    if (size == data.size()) data.resize(std::max(room, data.size() * 2));
    ssize_t n = ::read(fd, &data[size], data.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      throw FileError("Cannot read file \"" + path + "\". " + std::strerror(err));
    }
    if (n == 0) break;
    size += static_cast<size_t>(n);
  }
  ::close(fd);
  data.resize(size);
  return data;
}

std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  // As many hops as the kernel follows; a loop ends up naming a link, and
  // writing then fails with the kernel's reason.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size());
    if (n < 0 || static_cast<size_t>(n) >= buf.size()) return current;
    std::string target(buf.data(), static_cast<size_t>(n));
    current = target.front() == '/' ? target : text::ExtractFilePath(current) + target;
  }
  return current;
}

namespace {

// The file a whole-file write of `path` replaces, links followed, with its
// stat in `old` when it exists. Calls `fail` (which throws) when the write
// is refused: an injected fault, a target that cannot be looked at, a
// folder, or a file without write bits
// (root may write one, but the user who took the bits away asked for it to
// stay as it is).
std::string WritableTarget(const std::string& path, struct stat& old, bool& existed,
                           const std::function<void(int)>& fail) {
  if (Faulted(FileOp::Write, path)) fail(errno);
  std::string target = ResolveLinks(path);
  if (target != path && Faulted(FileOp::Write, target)) fail(errno);
  existed = ::stat(target.c_str(), &old) == 0;
  if (!existed && errno != ENOENT) fail(errno);
  if (existed && S_ISDIR(old.st_mode)) fail(EISDIR);
  if (existed && (old.st_mode & 0222) == 0) fail(EACCES);
  return target;
}

// Whether the file opens for reading and gives its first byte (or its end).
bool Readable(const std::string& path) {
  if (Faulted(FileOp::Read, path)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char first;
  ssize_t n;
  do n = ::read(fd, &first, 1);
  while (n < 0 && errno == EINTR);
  ::close(fd);
  return n >= 0;
}

// Writes `data` to a new file beside `target` and renames it over the
// target, so that the target is never seen half written. `old` is the
// target's stat when it existed: its mode is kept, and its owner where we
// may give it. With `durable` the data reaches the disk before the rename.
// On failure the temporary file goes and `fail` is called with the reason.
void ReplaceThroughTemp(const std::string& target, const std::string& data, const struct stat* old, bool durable,
                        const std::function<void(int)>& fail) {
  const std::string temp = TempNameBeside(target);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  bool ok = WriteAll(fd, data.data(), data.size());
  int err = errno;
  if (ok && old) {
    const bool ownerKept = ::fchown(fd, old->st_uid, old->st_gid) == 0;
    (void)ownerKept;
    if (::fchmod(fd, old->st_mode & 07777) != 0) {
      ok = false;
      err = errno;
    }
  }
  if (durable) {
    if (ok && ::fsync(fd) != 0) {
      ok = false;
      err = errno;
    }
    // A kill here leaves a complete temporary file beside the target.
    StoppingPoint();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    fail(err);
  }
}

// A failed write: the caller's message, or else the file and the system's reason.
[[noreturn]] void ThrowWriteError(const std::string& path, const std::string& failureMessage, int err) {
  throw FileError(!failureMessage.empty() ? failureMessage
                                          : "Cannot write file \"" + path + "\". " + std::strerror(err));
}

}  // namespace

void WriteFileAtomic(const std::string& path, const std::string& dataIn, const std::string& failureMessage,
                     bool keepTextAfterNul) {
  auto fail = [&](int err) { ThrowWriteError(path, failureMessage, err); };
  struct stat old {};
  bool existed = false;
  const std::string target = WritableTarget(path, old, existed, fail);
  if (existed && !keepTextAfterNul) {
    // Nothing of the old text is kept, so it need not be read whole: that
    // it can be read at all is enough (a large index is not read again
    // just to be replaced).
    if (!Readable(target)) fail(EACCES);
    ReplaceThroughTemp(target, dataIn, &old, true, fail);
    return;
  }
  std::string data = dataIn;
  if (existed) {
    std::string before;
    try {
      before = ReadWholeFile(target);
    } catch (const FileError&) {
      // What it held is unknown: replacing it could lose all of it.
      fail(EACCES);
    }
    const size_t nul = before.find('\0');
    if (keepTextAfterNul && nul != std::string::npos) data.append(before, nul, std::string::npos);
  }
  ReplaceThroughTemp(target, data, existed ? &old : nullptr, true, fail);
}

bool CreateFileExclusively(const std::string& path, const std::string& data, const std::string& failureMessage) {
  auto fail = [&](int err) { ThrowWriteError(path, failureMessage, err); };
  if (Faulted(FileOp::Write, path)) fail(errno);
  // Written whole beside it first, then linked in under its name, which
  // fails when that name is taken: no reader sees half of it.
  const std::string temp = TempNameBeside(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) fail(errno);
  bool ok = WriteAll(fd, data.data(), data.size());
  int err = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  bool taken = false;
  if (ok && ::link(temp.c_str(), path.c_str()) != 0) {
    taken = errno == EEXIST;
    ok = false;
    err = errno;
  }
  ::unlink(temp.c_str());
  if (taken) return false;
  if (!ok) fail(err);
  return true;
}

void WriteRebuiltFile(const std::string& path, const std::string& data) {
  auto fail = [&](int err) { ThrowWriteError(path, {}, err); };
  struct stat old {};
  bool existed = false;
  const std::string target = WritableTarget(path, old, existed, fail);
  ReplaceThroughTemp(target, data, existed ? &old : nullptr, false, fail);
}

bool AppendToFile(const std::string& path, const std::string& data) {
  if (Faulted(FileOp::Write, path)) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data.data(), data.size());
  return (::close(fd) == 0) && ok;
}

void AppendDurably(const std::string& path, const std::string& data, const std::string& failureMessage) {
  auto fail = [&](int err) { ThrowWriteError(path, failureMessage, err); };
  if (Faulted(FileOp::Write, path)) fail(errno);
  const std::string target = ResolveLinks(path);
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) fail(errno);
  struct stat before {};
  bool ok = ::fstat(fd, &before) == 0;
  int err = errno;
  if (ok) {
    if (StoppingPointsActive() && data.size() > 1) {
      // Only under the test's stopping points: a kill between the halves
      // leaves the torn line that a power cut could leave.
      const size_t half = data.size() / 2;
      ok = WriteAll(fd, data.data(), half);
      if (ok) StoppingPoint();
      ok = ok && WriteAll(fd, data.data() + half, data.size() - half);
    } else {
      ok = WriteAll(fd, data.data(), data.size());
    }
    err = errno;
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    // A part of the data must not stay as a torn last line.
    const bool cut = ::ftruncate(fd, before.st_size) == 0;
    (void)cut;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) fail(err);
}

}  // namespace files
