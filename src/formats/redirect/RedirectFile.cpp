/*
 * Names, reads and writes redirect files. Reading goes from a file name to the name of the file it
 * holds (ContentName), then through DecodeRedirectBytes, which picks the decoder by suffix:
 * chunked zlib for .uz2, DecodeUz for .uz. A .uz must also carry that same name. CompressFile and
 * DecompressFile read the whole source with ReadAll, convert it in memory, and write the result
 * through WriteInFolder. The only state shared between calls is the atomic counter that keeps
 * temporary names apart.
 */
#include "formats/redirect/RedirectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "formats/redirect/ChunkedZlib.h"
#include "formats/redirect/UzFile.h"

namespace redirect {

namespace {

// Splits only at '/', so "a/b\\c.uz" gives "b\\c.uz"; IsSafeStoredName later refuses the backslash
// in what remains.
std::string BaseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Lowers ASCII letters only, with no locale; bytes above 0x7F are compared exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithText(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (Lower(s[s.size() - suffix.size() + i]) != Lower(suffix[i])) return false;
  return true;
}

// Equal sizes plus a case-blind suffix match over the whole length amount to case-blind equality
// of the whole strings.
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && EndsWithText(a, b); }

// The buffer is sized from fstat and filled by a loop that retries EINTR. A read that stops early,
// for example at end of file because the file shrank after fstat, counts as failure; EIO is
// reported when errno is zero.
bool ReadAll(const std::string& path, std::string& data, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  int failure = 0;
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    failure = errno;
  } else if (!S_ISREG(st.st_mode)) {
    // EISDIR is used for any file that is not regular, devices and pipes included.
    failure = EISDIR;
  } else {
    data.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::read(fd, &data[done], data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (done != data.size()) failure = errno ? errno : EIO;
  }
  if (fd >= 0) ::close(fd);
  if (!failure) return true;
  // Cleared so that a caller never gets part of a file along with a failure.
  data.clear();
  error = BaseName(path) + ": cannot be read (" + std::strerror(failure) + ")";
  return false;
}

// A temporary file beside the target and a rename over it: the rename
// replaces a link of that name instead of writing where it points.
bool WriteInFolder(const std::string& folder, const std::string& name, std::string_view data, std::string& written,
                   std::string& error) {
  // The counter and the process id keep temporary names distinct across threads and processes, and
  // O_EXCL fails rather than reuse a file left behind.
  static std::atomic<unsigned> serial{0};
  const std::string dir = folder.empty() ? std::string(".") : folder;
  const std::string target = dir + (dir.back() == '/' ? "" : "/") + name;
  const std::string temp = dir + (dir.back() == '/' ? "" : "/") + ".corvane-tmp-" + std::to_string(::getpid()) + "-" +
                           std::to_string(serial++) + "-" + name;
  // O_EXCL with O_NOFOLLOW refuses to open through a link planted at the temporary name. The mode
  // is still narrowed by the umask.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < data.size();) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // Saved before close, because close may overwrite errno and the write's own error is the one
  // reported.
  const int saved = errno;
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
    written = target;
    return true;
  }
  // When ok is still true, the rename failed and errno is its error; otherwise the saved write
  // error is used.
  error = name + ": cannot be written to " + dir + " (" + std::strerror(ok ? errno : saved) + ")";
  // The temporary file exists only if open succeeded, and after a failed rename it is still there
  // to be removed.
  if (fd >= 0) ::unlink(temp.c_str());
  return false;
}

}  // namespace

// Any kind other than Uz2 gives ".uz".
const char* Suffix(Kind kind) { return kind == Kind::Uz2 ? ".uz2" : ".uz"; }

std::optional<Kind> KindOfName(std::string_view fileName) {
  if (EndsWithText(fileName, ".uz2")) return Kind::Uz2;
  if (EndsWithText(fileName, ".uz")) return Kind::Uz;
  return std::nullopt;
}

std::string ContentName(std::string_view fileName) {
  const auto kind = KindOfName(fileName);
  if (!kind) return {};
  std::string name = BaseName(fileName);
  // Drops the suffix by its length: "Map.unr.uz2" (11 bytes) keeps its first 7, "Map.unr".
  name.resize(name.size() - std::strlen(Suffix(*kind)));
  // A bare ".uz" leaves an empty name, which IsSafeStoredName refuses, so the result is empty;
  // callers treat empty as refusal.
  return IsSafeStoredName(name) ? name : std::string();
}

bool DecodeRedirectBytes(std::string_view fileName, std::string_view bytes, std::string& content, std::string& error,
                         uint64_t cap) {
  const std::string file = BaseName(fileName);
  const auto kind = KindOfName(file);
  const std::string name = ContentName(file);
  if (!kind || name.empty()) {
    error = file + ": not a .uz2 or .uz file name";
    return false;
  }
  std::string reason;
  // A .uz2 carries no name of its own, so only .uz gets the name check below.
  if (*kind == Kind::Uz2) {
    if (DecompressChunked(bytes, content, reason, cap)) return true;
    error = file + ": corrupt or not a .uz2 (" + reason + ")";
    return false;
  }
  UzContents uz;
  if (!DecodeUz(bytes, uz, reason, cap)) {
    error = file + ": corrupt or not a .uz (" + reason + ")";
    return false;
  }
  // The file is known by its own name everywhere else; one that says it
  // holds another file is not trusted to hold this one.
  if (!SameText(uz.name, name)) {
    error = file + ": holds " + uz.name + ", not " + name;
    return false;
  }
  content = std::move(uz.data);
  return true;
}

bool CompressFile(const std::string& path, const std::string& folder, Kind kind, std::string& written,
                  std::string& error) {
  const std::string name = BaseName(path);
  // Checked before anything is read, so that the name can also be stored inside a .uz.
  if (!IsSafeStoredName(name)) {
    error = name + ": not a name a compressed file can carry";
    return false;
  }
  std::string data;
  if (!ReadAll(path, data, error)) return false;
  // The decoders' default cap, so anything written here can be read back by DecompressFile.
  if (data.size() > kDefaultOutputCap) {
    error = name + ": larger than " + std::to_string(kDefaultOutputCap >> 20) + " MB, not compressed";
    return false;
  }
  std::string packed;
  if (kind == Kind::Uz2) {
    packed = CompressChunked(data);
  } else {
    packed = EncodeUz(data, name);
    if (packed.size() > data.size()) {
      error = name + ": its .uz would be larger than the file (" + std::to_string(packed.size()) + " against " +
              std::to_string(data.size()) + " bytes), which older clients cannot download; not written";
      return false;
    }
  }
  return WriteInFolder(folder, name + Suffix(kind), packed, written, error);
}

bool DecompressFile(const std::string& path, const std::string& folder, std::string& written, std::string& error) {
  const std::string file = BaseName(path);
  const std::string name = ContentName(file);
  if (name.empty()) {
    error = file + ": not a .uz2 or .uz file name";
    return false;
  }
  std::string bytes, content;
  if (!ReadAll(path, bytes, error)) return false;
  if (!DecodeRedirectBytes(file, bytes, content, error)) return false;
  return WriteInFolder(folder, name, content, written, error);
}

}  // namespace redirect
