#include "platform/Trash.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>

#include "platform/Files.h"

namespace trash {
namespace {

std::atomic<bool> g_useTrash{true};
std::atomic<bool> g_permanent{false};

std::string SystemError(int error) { return std::strerror(error); }

std::string WithDelimiter(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string ParentOf(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  if (cut == std::string::npos || cut == 0) return "/";
  return path.substr(0, cut);
}

std::optional<dev_t> DeviceOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_dev;
}

// The top of the file system that holds `folder` (an existing folder).
std::string TopDirOf(const std::string& folder, dev_t device) {
  std::string top = folder;
  while (top != "/") {
    const std::string up = ParentOf(top);
    const std::optional<dev_t> d = DeviceOf(up);
    if (!d || *d != device) break;
    top = up;
  }
  return top;
}

// Creates the folder (mode 0700) when it is missing; true when it is a real
// folder afterwards, not a link.
bool MakePrivateFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

bool MakePrivateFolders(const std::string& folder) {
  std::string built;
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    built = folder.substr(0, at);
    if (built.empty() || built == "/") continue;
    struct stat st {};
    if (::stat(built.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

std::string DeletionDateNow() {
  const time_t now = std::time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return text;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A trash folder and what its .trashinfo files' paths are relative to
// (empty: absolute paths).
struct TrashFolder {
  std::string folder;  // with a trailing delimiter
  std::string top;     // with a trailing delimiter, or empty
};

// The trash on the file's own file system, created as needed.
Result<TrashFolder> TrashFor(const std::string& path) {
  const std::optional<dev_t> device = DeviceOf(path);
  if (!device) return Result<TrashFolder>::Failure(SystemError(errno));
  const std::string home = HomeTrash();
  if (!MakePrivateFolders(home + "files") || !MakePrivateFolders(home + "info"))
    return Result<TrashFolder>::Failure("the Trash folder " + home + " cannot be made (" + SystemError(errno) + ")");
  if (DeviceOf(home) == device) return TrashFolder{home, ""};

  const std::string top = TopDirOf(ParentOf(path), *device);
  const std::string topSlash = WithDelimiter(top);
  const std::string uid = std::to_string(::getuid());
  // An administrator's shared .Trash counts only when it is a sticky real
  // folder: anything else could be a trap set by another user.
  struct stat st {};
  const std::string shared = topSlash + ".Trash";
  if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0) {
    const std::string mine = shared + "/" + uid;
    if (MakePrivateFolder(mine) && MakePrivateFolder(mine + "/files") && MakePrivateFolder(mine + "/info"))
      return TrashFolder{mine + "/", topSlash};
  }
  const std::string own = topSlash + ".Trash-" + uid;
  if (MakePrivateFolder(own) && MakePrivateFolder(own + "/files") && MakePrivateFolder(own + "/info"))
    return TrashFolder{own + "/", topSlash};
  return Result<TrashFolder>::Failure("no Trash folder can be made on the file system of " + top + " (" +
                                      SystemError(errno) + ")");
}

std::string CandidateName(const std::string& name, int n) {
  if (n == 1) return name;
  const size_t dot = name.find_last_of('.');
  const std::string number = "." + std::to_string(n);
  if (dot == std::string::npos || dot == 0) return name + number;
  return name.substr(0, dot) + number + name.substr(dot);
}

Result<std::string> Failed(std::string why) { return Result<std::string>::Failure(std::move(why)); }

}  // namespace

std::string PercentEncode(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string HomeTrash() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return WithDelimiter(dataHome) + "Trash/";
  const char* home = std::getenv("HOME");
  std::string base = home && home[0] ? home : "";
  if (base.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid())) base = pw->pw_dir;
  }
  return WithDelimiter(base) + ".local/share/Trash/";
}

namespace {

// A name claimed in a Trash for one file: its .trashinfo is written, the
// file is not moved yet.
struct Claim {
  std::string path;       // the file, absolute
  std::string infoPath;   // its .trashinfo
  std::string filesPath;  // where it goes in files/
};

// Checks the file, finds the Trash on its file system and claims the first
// free name there from candidate `n` on by writing the .trashinfo (flushed
// to disk with `sync`). `n` is left at the name claimed.
Result<Claim> ClaimName(const std::string& given, int& n, bool sync) {
  std::string path = given;
  if (!path.empty() && path[0] != '/') {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) path = WithDelimiter(cwd) + path;
    std::free(cwd);
  }
  const std::string what = given + " cannot be moved to the Trash: ";
  auto failed = [&](std::string why) { return Result<Claim>::Failure(what + why); };
  if (path.empty() || path[0] != '/') return failed("its path is not absolute");
  if (files::FaultInjected(files::FileOp::Delete, path)) return failed(SystemError(errno));
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return failed(SystemError(errno));
  if (S_ISDIR(st.st_mode)) return failed("it is a folder");

  const Result<TrashFolder> trash = TrashFor(path);
  if (!trash) return failed(trash.Reason());

  const std::string shownPath = trash->top.empty() ? path : path.substr(trash->top.size());
  const std::string info =
      "[Trash Info]\nPath=" + PercentEncode(shownPath) + "\nDeletionDate=" + DeletionDateNow() + "\n";
  const std::string name = path.substr(path.find_last_of('/') + 1);
  for (; n < 10000; ++n) {
    const std::string candidate = CandidateName(name, n);
    const std::string infoPath = trash->folder + "info/" + candidate + ".trashinfo";
    // The .trashinfo claims the name: whoever creates it first owns it.
    const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return failed(SystemError(errno) + " (" + infoPath + ")");
    }
    const bool written = WriteAll(fd, info) && (!sync || ::fsync(fd) == 0);
    const int writeError = errno;
    ::close(fd);
    if (!written) {
      ::unlink(infoPath.c_str());
      return failed(SystemError(writeError) + " (" + infoPath + ")");
    }
    return Claim{path, infoPath, trash->folder + "files/" + candidate};
  }
  return failed("no free name in " + trash->folder);
}

// Moves (or with `link`, links) the file to the name claimed for it. Never
// over a file already in the Trash, and never a copy: a move that would
// cross file systems fails instead. On failure the claim is given up.
bool Settle(const Claim& claim, bool link) {
  const bool done =
      link ? ::link(claim.path.c_str(), claim.filesPath.c_str()) == 0
           : ::renameat2(AT_FDCWD, claim.path.c_str(), AT_FDCWD, claim.filesPath.c_str(), RENAME_NOREPLACE) == 0;
  if (done) return true;
  const int moveError = errno;
  ::unlink(claim.infoPath.c_str());
  errno = moveError;
  return false;
}

// Puts the file in the Trash: renamed into it, or with `link` a second name
// made there. Returns the path in files/.
Result<std::string> PutInTrash(const std::string& given, bool link) {
  for (int n = 1;; ++n) {
    const Result<Claim> claim = ClaimName(given, n, true);
    if (!claim) return Failed(claim.Reason());
    if (Settle(*claim, link)) return claim->filesPath;
    if (errno != EEXIST) return Failed(given + " cannot be moved to the Trash: " + SystemError(errno));
  }
}

}  // namespace

Status MoveToTrash(const std::string& path) {
  const Result<std::string> put = PutInTrash(path, false);
  return put ? Status::Done() : Status::Failure(put.Reason());
}

Result<std::string> LinkIntoTrash(const std::string& path) { return PutInTrash(path, true); }

void Withdraw(const std::string& trashedPath) {
  const size_t cut = trashedPath.rfind("/files/");
  if (cut == std::string::npos) return;
  ::unlink(trashedPath.c_str());
  ::unlink((trashedPath.substr(0, cut) + "/info/" + trashedPath.substr(cut + 7) + ".trashinfo").c_str());
}

void SetUseTrash(bool on) { g_useTrash = on; }
void SetPermanent(bool on) { g_permanent = on; }
bool UseTrash() { return g_useTrash && !g_permanent; }

std::vector<Status> DiscardAll(const std::vector<std::string>& paths) {
  std::vector<Status> out(paths.size(), Status::Done());
  if (!UseTrash()) {
    for (size_t i = 0; i < paths.size(); ++i) out[i] = Discard(paths[i]);
    return out;
  }
  // Every .trashinfo is written first and the file systems holding them are
  // flushed once, before any file moves: one wait for the disk instead of
  // one per file, with the same promise that no file sits in the Trash
  // without the record of where it came from.
  std::vector<std::optional<Claim>> claims(paths.size());
  std::set<std::string> infoFolders;
  for (size_t i = 0; i < paths.size(); ++i) {
    int n = 1;
    Result<Claim> claim = ClaimName(paths[i], n, false);
    if (!claim) {
      out[i] = Status::Failure(claim.Reason());
      continue;
    }
    infoFolders.insert(claim->infoPath.substr(0, claim->infoPath.find_last_of('/') + 1));
    claims[i] = std::move(*claim);
  }
  for (const std::string& folder : infoFolders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::syncfs(fd);
      ::close(fd);
    }
  }
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!claims[i] || Settle(*claims[i], false)) continue;
    // Taken meanwhile, or refused: the one-file way says which.
    out[i] = MoveToTrash(paths[i]);
  }
  return out;
}

Status Discard(const std::string& path) {
  if (UseTrash()) return MoveToTrash(path);
  if (files::DeleteFile(path)) return Status::Done();
  return Status::Failure(path + " cannot be deleted: " + SystemError(errno));
}

}  // namespace trash
