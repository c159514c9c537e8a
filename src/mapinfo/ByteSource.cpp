/*
 * Gives the package reader random access to bytes held either in a file, read through positioned
 * reads that leave the descriptor's offset alone, or in a string held in memory. FileSource keeps
 * its descriptor open for its whole life and records why opening failed instead of throwing, so
 * callers check IsOpen and OpenError. Its head-reading constructor fills the caller's buffer with
 * the file's start. MemorySource also lends its bytes in place through View, so a cursor can skip
 * copying.
 */
#include "mapinfo/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mapinfo {

FileSource::FileSource(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    openError_ = std::strerror(errno);
    return;
  }
  TakeSize();
}

bool FileSource::TakeSize() {
  struct stat st {};
  // Anything but a regular file, such as a directory, device or pipe, is refused here, so Size
  // only ever reports a regular file's length.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    openError_ = S_ISDIR(st.st_mode) ? "Is a directory" : std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

FileSource::FileSource(const std::string& path, char* head, size_t most, size_t* got) {
  *got = 0;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    openError_ = std::strerror(errno);
    return;
  }
  // Loops because pread may return fewer bytes than asked, and stops early at end of file.
  while (*got < most) {
    const ssize_t n = ::pread(fd_, head + *got, most - *got, static_cast<off_t>(*got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      openError_ = std::strerror(errno);  // a folder says so here
      ::close(fd_);
      fd_ = -1;
      *got = 0;
      return;
    }
    if (n == 0) break;
    *got += static_cast<size_t>(n);
  }
  // A short read reached end of file, so the bytes read are the whole file and no fstat is needed;
  // e.g. most 65536 and a file of 3000 bytes give size 3000.
  if (*got < most) {
    size_ = *got;
    return;
  }
  if (!TakeSize()) {
    *got = 0;
    return;
  }
  // If the file's size is now below what was read, got is cut to that size so it never exceeds
  // Size.
  if (size_ < *got) *got = static_cast<size_t>(size_);
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileSource::ReadAt(uint64_t offset, void* into, size_t length) const {
  // Written as a subtraction so that offset plus length cannot overflow: with size 100, offset 90
  // and length 20 the call fails, since 20 > 10.
  if (fd_ < 0 || offset > size_ || length > size_ - offset) return false;
  auto* out = static_cast<char*>(into);
  while (length > 0) {
    const ssize_t got = ::pread(fd_, out, length, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // Zero means the file ended before the size taken at open, which counts as failure rather than
    // a short copy.
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    length -= static_cast<size_t>(got);
  }
  return true;
}

bool MemorySource::ReadAt(uint64_t offset, void* into, size_t length) const {
  if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
  if (length > 0) std::memcpy(into, bytes_.data() + offset, length);
  return true;
}

// The pointer stays valid while the source lives, since bytes_ is set only in the constructor.
size_t MemorySource::View(uint64_t offset, const char** data) const {
  if (offset >= bytes_.size()) {
    *data = nullptr;
    return 0;
  }
  *data = bytes_.data() + offset;
  return static_cast<size_t>(bytes_.size() - offset);
}

}  // namespace mapinfo
