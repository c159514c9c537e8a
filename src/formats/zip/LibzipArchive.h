#pragma once
// A thin C++ face of libzip for reading. It lives apart from ZipBuilder.h
// because libzip's global `struct zip` and our namespace `zip` cannot meet
// in one translation unit.
#include <cstdint>
#include <memory>
#include <string>

namespace libzip {

// What went wrong, in the terms the ZIP component reports.
enum class Failure { None, FileMissing, BadCrc, Encrypted, UnsupportedMethod, Damaged };
struct Error {
  Failure failure = Failure::None;
  std::string text;  // libzip's words
};

struct EntryInfo {
  std::string name;   // UTF-8; names without the UTF-8 flag read as CP437
  uint64_t size = 0;  // uncompressed
  uint64_t compressedSize = 0;
  int64_t mtime = 0;  // the DOS date-time read by the local zone
  bool encrypted = false;
  bool methodSupported = true;
};

class EntryReader {
 public:
  ~EntryReader();
  // Bytes read (0 at the end), or -1 with `error` set.
  int64_t Read(char* buffer, uint64_t size, Error& error);

 private:
  friend class Archive;
  explicit EntryReader(void* file) : file_(file) {}
  void* file_;
};

class Archive {
 public:
  // nullptr with `error` set when the file cannot be opened as an archive.
  // The archive is read from `start` on: the length of a program stub that
  // its offsets do not count.
  static std::unique_ptr<Archive> Open(const std::string& path, Error& error, uint64_t start = 0);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  uint64_t Count() const;
  bool Stat(uint64_t index, EntryInfo& info) const;
  std::unique_ptr<EntryReader> OpenEntry(uint64_t index, Error& error);

 private:
  explicit Archive(void* archive) : archive_(archive) {}
  void* archive_;
};

}  // namespace libzip
