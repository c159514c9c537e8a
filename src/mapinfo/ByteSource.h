#pragma once
// Random access to the bytes of a game package: a file read with seeks (a
// map can be tens of megabytes and only a few kilobytes of it are needed),
// or bytes already in memory (an archive's entry).
#include <cstdint>
#include <string>

namespace mapinfo {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies `length` bytes from `offset`; false when they are not all there.
  virtual bool ReadAt(uint64_t offset, void* into, size_t length) const = 0;
  // The bytes from `offset` that are in memory already, read in place
  // rather than copied; returns how many (0: none, read them with ReadAt).
  virtual size_t View(uint64_t offset, const char** data) const {
    (void)offset;
    *data = nullptr;
    return 0;
  }
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(const std::string& path);
  // Opens the file and reads up to `most` bytes of its head into `head` in
  // the same go, `*got` of them; a short read tells the size, so only a
  // longer file costs a look at its status as well.
  FileSource(const std::string& path, char* head, size_t most, size_t* got);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The system's reason when the file could not be opened.
  const std::string& OpenError() const { return openError_; }
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, void* into, size_t length) const override;

 private:
  // Takes the size of the open file; anything but a regular file closes it
  // with the reason.
  bool TakeSize();

  int fd_ = -1;
  uint64_t size_ = 0;
  std::string openError_;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(uint64_t offset, void* into, size_t length) const override;
  size_t View(uint64_t offset, const char** data) const override;

 private:
  std::string bytes_;
};

}  // namespace mapinfo
