#pragma once
// A file opened for reading at chosen offsets, for readers that need only a
// few parts of a large file (an archive's end record and directory, a
// package's trailer). Opened without blocking, so that a FIFO wearing an
// archive's name cannot hang the caller.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Files.h"

namespace files {

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // The size of a regular file; -1 for anything else or a file not opened.
  int64_t RegularFileSize() const;
  // The size and last-write time of a regular file, from the same one look
  // as RegularFileSize; nullopt for anything else or a file not opened.
  std::optional<FileStat> RegularFileStat() const;
  // Reads exactly `size` bytes at `offset`; false on a short read or error.
  bool ReadAt(uint64_t offset, size_t size, char* out) const;

 private:
  int fd_;
};

}  // namespace files
