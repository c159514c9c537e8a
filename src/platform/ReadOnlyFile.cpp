/*
 * Wraps one descriptor that the constructor opens read-only (-1 when opening fails) and the
 * destructor closes; size and stat come from fstat, and reads go through pread at explicit
 * offsets.
 */
#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {

ReadOnlyFile::ReadOnlyFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t ReadOnlyFile::RegularFileSize() const {
  std::optional<FileStat> stat = RegularFileStat();
  return stat ? stat->size : -1;
}

std::optional<FileStat> ReadOnlyFile::RegularFileStat() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStatOf(st);
}

bool ReadOnlyFile::ReadAt(uint64_t offset, size_t size, char* out) const {
  while (size > 0) {
    const ssize_t n = ::pread(fd_, out, size, static_cast<off_t>(offset));
    // Interrupted reads are retried; end of file before size bytes (n == 0) fails.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace files
