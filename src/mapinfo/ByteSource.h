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
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The system's reason when the file could not be opened.
  const std::string& OpenError() const { return openError_; }
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, void* into, size_t length) const override;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string openError_;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(uint64_t offset, void* into, size_t length) const override;

 private:
  std::string bytes_;
};

}  // namespace mapinfo
