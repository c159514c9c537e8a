#pragma once
// An entry read whole into memory: its raw data from behind its local
// header, inflated by libdeflate in one call, its length and checksum
// checked against the central directory. For entries of a size that fits
// in memory; anything it cannot vouch for is left to the streaming reader,
// which also words the messages about damage.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formats/zip/CentralDirectory.h"
#include "platform/ReadOnlyFile.h"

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

// Opens once: a thread that waits on it goes on when it is opened.
class StartGate {
 public:
  void Open();
  // Waits until the gate is open or `give_up` says so; `give_up` is looked
  // at again whenever Poke() is called.
  template <class GiveUp>
  void Wait(GiveUp give_up) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return open_ || give_up(); });
  }
  void Poke() {
    // Taken so that a waiter between its look and its wait is not missed.
    { std::lock_guard<std::mutex> lock(mutex_); }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// Inflates the chosen entries on a thread of its own, in entry order, while
// the caller writes the ones before; holds at most about `budget` bytes
// that the caller has not taken yet (always at least one entry). Given a
// gate, it starts only once the gate opens: the next archive of an install
// run waits for the current one's entries to be inflated.
class InflateAhead {
 public:
  static constexpr uint64_t kAheadBytes = uint64_t{128} << 20;

  InflateAhead(const std::string& archivePath, std::vector<CentralEntry> entries, std::vector<bool> chosen,
               uint64_t budget = kAheadBytes, std::shared_ptr<StartGate> startAfter = nullptr);
  ~InflateAhead();
  InflateAhead(const InflateAhead&) = delete;
  InflateAhead& operator=(const InflateAhead&) = delete;

  bool Chosen(size_t k) const { return k < chosen_.size() && chosen_[k]; }
  // Waits for a chosen entry; false when it could not be read whole (the
  // streaming reader then reads it and says what is wrong).
  bool Take(size_t k, std::string& data);
  // Opened when the thread has nothing more to do.
  std::shared_ptr<StartGate> Finished() const { return finished_; }
  // Whether it inflates that archive as listed now: same file, same entries
  // at the same places with the same sizes and checksums.
  bool Reads(const std::string& archivePath, const std::vector<CentralEntry>& entries) const;

 private:
  struct Slot {
    bool ready = false, ok = false;
    std::string data;
  };
  void Run();

  const std::string archivePath_;
  const std::vector<CentralEntry> entries_;
  const std::vector<bool> chosen_;
  const uint64_t budget_;
  const std::shared_ptr<StartGate> startAfter_;
  const std::shared_ptr<StartGate> finished_ = std::make_shared<StartGate>();
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t held_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace zip
