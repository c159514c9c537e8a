#pragma once
// Names compared without regard to ASCII case, hashed and compared in place
// (no lower-case copy of either side), and a flat open-addressing table of
// them. The table holds no names: each slot points at a line whose name the
// caller gives back, so a large file's keys cost a few bytes each and free
// at once.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace nocase {

// Eight bytes with their ASCII capitals lowered; other bytes unchanged.
inline uint64_t LowerEight(uint64_t x) {
  const uint64_t heptets = x & 0x7F7F7F7F7F7F7F7FULL;
  const uint64_t aboveZ = heptets + 0x2525252525252525ULL;  // high bit set from 'Z' + 1
  const uint64_t fromA = heptets + 0x3F3F3F3F3F3F3F3FULL;   // high bit set from 'A'
  const uint64_t ascii = ~x & 0x8080808080808080ULL;        // bytes below 0x80
  return x | (((fromA ^ aboveZ) & ascii) >> 2);             // 0x20 added to capitals
}

inline uint64_t Load(const char* p, size_t n) {
  uint64_t w = 0;
  std::memcpy(&w, p, n);
  return w;
}

inline uint32_t Hash(std::string_view s) {
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ s.size();
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    h = (h ^ LowerEight(Load(s.data() + i, 8))) * 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 31;
  }
  if (i < s.size()) {
    // The last bytes: from one eight-byte read ending at the end when the
    // name is that long (a short copy would stall the read that follows).
    const size_t rest = s.size() - i;
    const uint64_t tail = s.size() >= 8 ? Load(s.data() + s.size() - 8, 8) >> (8 * (8 - rest)) : Load(s.data(), rest);
    h = (h ^ LowerEight(tail)) * 0x94D049BB133111EBULL;
    h ^= h >> 29;
  }
  h *= 0xBF58476D1CE4E5B9ULL;
  return static_cast<uint32_t>(h >> 32);
}

inline bool Equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;
  for (; i + 8 <= a.size(); i += 8)
    if (LowerEight(Load(a.data() + i, 8)) != LowerEight(Load(b.data() + i, 8))) return false;
  if (i == a.size()) return true;
  if (a.size() >= 8)  // the last eight bytes, some of them compared already
    return LowerEight(Load(a.data() + a.size() - 8, 8)) == LowerEight(Load(b.data() + b.size() - 8, 8));
  return LowerEight(Load(a.data(), a.size())) == LowerEight(Load(b.data(), b.size()));
}

// Name -> the first and last of the lines that hold it (the lines between
// are chained by the caller). Linear probing at most three quarters full
// (a slot is small, so a probe mostly stays in one cache line); removal
// shifts the following run back, so no slot is ever a tombstone.
class Index {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Slot {
    uint32_t hash = 0;
    uint32_t first = kNone;  // kNone: an empty slot
    uint32_t last = kNone;
  };

  void Reserve(size_t names) {
    size_t want = 16;
    while (want * 3 < names * 4) want *= 2;
    if (want > slots_.size()) Rehash(want);
  }

  // The slot of the name; nameOf(line) gives the name held by a line.
  template <class NameOf>
  const Slot* Find(std::string_view name, uint32_t hash, NameOf nameOf) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.first == kNone) return nullptr;
      if (s.hash == hash && Equal(nameOf(s.first), name)) return &s;
    }
  }
  template <class NameOf>
  Slot* Find(std::string_view name, uint32_t hash, NameOf nameOf) {
    return const_cast<Slot*>(static_cast<const Index*>(this)->Find(name, hash, nameOf));
  }

  // The name's slot, made empty-handed (first == kNone) when it had none;
  // the caller sets first and last before any other call.
  template <class NameOf>
  Slot& FindOrAdd(std::string_view name, uint32_t hash, NameOf nameOf) {
    if ((used_ + 1) * 4 > slots_.size() * 3) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
    size_t i = hash & mask_;
    for (;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.first == kNone) break;
      if (s.hash == hash && Equal(nameOf(s.first), name)) return s;
    }
    ++used_;
    slots_[i].hash = hash;
    return slots_[i];
  }

  void Erase(Slot* slot) {
    size_t i = static_cast<size_t>(slot - slots_.data());
    for (size_t j = (i + 1) & mask_; slots_[j].first != kNone; j = (j + 1) & mask_) {
      const size_t home = slots_[j].hash & mask_;
      // The slot at j stays when its home lies cyclically in (i, j].
      const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = Slot{};
    --used_;
  }

  // Starts loading the slot a look-up of this hash begins at, so that a run
  // of look-ups need not wait for each in turn.
  void Prefetch(uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask_]);
  }
  // The slot a look-up of this hash begins at (nullptr while empty).
  const Slot* Home(uint32_t hash) const { return slots_.empty() ? nullptr : &slots_[hash & mask_]; }

  template <class Change>
  void ForEach(Change change) {
    for (Slot& s : slots_)
      if (s.first != kNone) change(s);
  }

 private:
  void Rehash(size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    mask_ = size - 1;
    for (const Slot& s : old) {
      if (s.first == kNone) continue;
      size_t i = s.hash & mask_;
      while (slots_[i].first != kNone) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t used_ = 0;
};

}  // namespace nocase
