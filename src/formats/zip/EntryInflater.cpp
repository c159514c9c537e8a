/*
 * Decompresses whole zip entries into memory, either on demand or ahead of need on a background
 * thread. EntryInflater reads an entry's local header and its stored or deflated data, then checks
 * the result against the directory's size and CRC-32. InflateAhead's constructor starts a thread
 * that waits for an optional start gate, then inflates the entries Chosen accepts, in directory
 * order, into per-entry slots. The thread pauses while the bytes not yet taken would exceed the
 * budget, and Take hands a slot to the caller and frees its share. The destructor stops and joins
 * the thread.
 */
#include "formats/zip/EntryInflater.h"

#include <libdeflate.h>

#include <new>

#include "platform/LittleEndian.h"

namespace zip {
namespace {

constexpr size_t kLocalHeaderSize = 30;
constexpr uint16_t kEncryptedFlags = 1 | (1 << 6);  // traditional or strong encryption
constexpr uint16_t kStored = 0, kDeflated = 8;

}  // namespace

bool FitsInMemory(const CentralEntry& entry) {
  // The compressed size may exceed the limit by a sixteenth of it, so data slightly larger than
  // its output still qualifies.
  return (entry.flags & kEncryptedFlags) == 0 && (entry.method == kStored || entry.method == kDeflated) &&
         entry.size <= kInMemoryEntryLimit && entry.compressedSize <= kInMemoryEntryLimit + (kInMemoryEntryLimit >> 4);
}

EntryInflater::EntryInflater(const std::string& archivePath)
    : file_(archivePath), fileSize_(file_.RegularFileSize()), decompressor_(libdeflate_alloc_decompressor()) {}

EntryInflater::~EntryInflater() {
  if (decompressor_) libdeflate_free_decompressor(decompressor_);
}

bool EntryInflater::Inflate(const CentralEntry& entry, std::string& out) {
  out.clear();
  if (!decompressor_ || fileSize_ < 0 || !FitsInMemory(entry)) return false;
  char header[kLocalHeaderSize];
  if (!file_.ReadAt(entry.localOffset, kLocalHeaderSize, header) || header[0] != 'P' || header[1] != 'K' ||
      header[2] != 3 || header[3] != 4)
    return false;
  // The local header's own name and extra lengths say where the data is;
  // they may differ from the directory's.
  const uint64_t dataAt = entry.localOffset + kLocalHeaderSize + bytes::Le16(header + 26) + bytes::Le16(header + 28);
  // The bound is tested by subtraction, so a huge compressedSize cannot overflow the sum.
  if (dataAt > static_cast<uint64_t>(fileSize_) || entry.compressedSize > static_cast<uint64_t>(fileSize_) - dataAt)
    return false;
  raw_.resize(static_cast<size_t>(entry.compressedSize));
  if (!raw_.empty() && !file_.ReadAt(dataAt, raw_.size(), raw_.data())) return false;

  if (entry.method == kStored) {
    if (entry.compressedSize != entry.size) return false;
    // The swap moves the data without a copy and leaves raw_ holding out's old, cleared buffer for
    // the next call.
    out.swap(raw_);
  } else {
    out.resize(static_cast<size_t>(entry.size));
    size_t produced = 0;
    const libdeflate_result r =
        libdeflate_deflate_decompress(decompressor_, raw_.data(), raw_.size(), out.data(), out.size(), &produced);
    // The output size must be exact. A stream that ends early, or one needing more room than
    // entry.size, fails and clears out.
    if (r != LIBDEFLATE_SUCCESS || produced != out.size()) {
      out.clear();
      return false;
    }
  }
  if (libdeflate_crc32(0, out.data(), out.size()) != entry.crc32) {
    out.clear();
    return false;
  }
  return true;
}

void StartGate::Open() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
  }
  changed_.notify_all();
}

InflateAhead::InflateAhead(const std::string& archivePath, std::vector<CentralEntry> entries, std::vector<bool> chosen,
                           uint64_t budget, std::shared_ptr<StartGate> startAfter)
    : archivePath_(archivePath),
      entries_(std::move(entries)),
      chosen_(std::move(chosen)),
      budget_(budget),
      startAfter_(std::move(startAfter)),
      slots_(entries_.size()) {
  // The thread is started in the body, after every member is constructed, because Run reads the
  // members at once.
  thread_ = std::thread([this] { Run(); });
}

InflateAhead::~InflateAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  // Poke wakes a Run still waiting on the start gate, so it sees stop_ and returns before join.
  if (startAfter_) startAfter_->Poke();
  thread_.join();
}

bool InflateAhead::Take(size_t k, std::string& data) {
  std::unique_lock<std::mutex> lock(mutex_);
  // This blocks until Run fills slot k, so k must be an entry Run does not skip. Lowering held_
  // and notifying lets a Run waiting on the budget continue.
  changed_.wait(lock, [&] { return slots_[k].ready; });
  data.clear();
  data.swap(slots_[k].data);
  held_ -= data.size();
  lock.unlock();
  changed_.notify_all();
  return slots_[k].ok;
}

bool InflateAhead::Reads(const std::string& archivePath, const std::vector<CentralEntry>& entries) const {
  if (archivePath != archivePath_ || entries.size() != entries_.size()) return false;
  for (size_t k = 0; k < entries.size(); ++k) {
    const CentralEntry &a = entries[k], &b = entries_[k];
    if (a.localOffset != b.localOffset || a.compressedSize != b.compressedSize || a.size != b.size ||
        a.crc32 != b.crc32 || a.method != b.method || a.flags != b.flags)
      return false;
  }
  return true;
}

void InflateAhead::Run() {
  struct OpenWhenDone {
    StartGate& gate;
    // The guard opens finished_ on every exit from Run, including the early return on stop.
    ~OpenWhenDone() { gate.Open(); }
  } openWhenDone{*finished_};
  auto stopping = [this] {
    std::lock_guard<std::mutex> lock(mutex_);
    return stop_;
  };
  if (startAfter_) startAfter_->Wait(stopping);
  EntryInflater inflater(archivePath_);
  for (size_t k = 0; k < entries_.size(); ++k) {
    if (!Chosen(k)) continue;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // An entry starts when nothing is held, so an entry larger than the whole budget still goes
      // alone, or when it fits. With budget 100, held 60 and a 50-byte entry, Run waits until Take
      // frees at least 10.
      changed_.wait(lock, [&] { return stop_ || held_ == 0 || held_ + entries_[k].size <= budget_; });
      if (stop_) return;
    }
    std::string data;
    bool ok = false;
    try {
      ok = inflater.Inflate(entries_[k], data);
    } catch (const std::bad_alloc&) {
      // An allocation failure still marks the slot ready, with ok false and no data, so Take does
      // not block and held_ does not grow.
      data.clear();  // the streaming reader needs no more than its buffer
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ += data.size();
      slots_[k].data.swap(data);
      slots_[k].ok = ok;
      slots_[k].ready = true;
    }
    changed_.notify_all();
  }
}

}  // namespace zip
