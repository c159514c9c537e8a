#pragma once
// An entry read whole into memory: its raw data from behind its local
// header, inflated by libdeflate in one call, its length and checksum
// checked against the central directory. For entries of a size that fits
// in memory; anything it cannot vouch for is left to the streaming reader,
// which also words the messages about damage.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "platform/zip/CentralDirectory.h"

struct libdeflate_decompressor;

namespace zip {

// The largest entry read whole; larger ones stream.
constexpr uint64_t kInMemoryEntryLimit = uint64_t{64} << 20;

// Stored or deflated, not encrypted, and no larger than the limit.
bool FitsInMemory(const CentralEntry& entry);

class EntryInflater {
 public:
  explicit EntryInflater(const std::string& archivePath);
  ~EntryInflater();
  EntryInflater(const EntryInflater&) = delete;
  EntryInflater& operator=(const EntryInflater&) = delete;

  // The entry's bytes in `out`; false when the local header, the data, its
  // length or its checksum are not what the directory says (or the entry
  // does not fit in memory).
  bool Inflate(const CentralEntry& entry, std::string& out);

 private:
  files::ReadOnlyFile file_;
  int64_t fileSize_;
  libdeflate_decompressor* decompressor_;
  std::string raw_;
};

// Inflates the chosen entries on a thread of its own, in entry order, while
// the caller writes the ones before; holds at most about kAheadBytes that
// the caller has not taken yet (always at least one entry).
class InflateAhead {
 public:
  static constexpr uint64_t kAheadBytes = uint64_t{128} << 20;

  InflateAhead(const std::string& archivePath, const std::vector<CentralEntry>& entries, std::vector<bool> chosen);
  ~InflateAhead();
  InflateAhead(const InflateAhead&) = delete;
  InflateAhead& operator=(const InflateAhead&) = delete;

  bool Chosen(size_t k) const { return k < chosen_.size() && chosen_[k]; }
  // Waits for a chosen entry; false when it could not be read whole (the
  // streaming reader then reads it and says what is wrong).
  bool Take(size_t k, std::string& data);

 private:
  struct Slot {
    bool ready = false, ok = false;
    std::string data;
  };
  void Run(const std::string& archivePath);

  const std::vector<CentralEntry>& entries_;
  const std::vector<bool> chosen_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t held_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace zip
