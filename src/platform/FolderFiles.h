#pragma once
// One listing of a folder, taken once per operation, to find files by name
// without regard to letter case. The game was made for a file system that
// ignores case, so its index files, logs and settings name files in any
// case; on disk each has one spelling of its own.
//
// The names are kept end to end in one text and found through a flat table
// hashed without case, so a folder of many thousand files costs a few
// allocations to list, to search and to free.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NoCaseIndex.h"

namespace files {

class FolderFiles {
 public:
  // The folder ends with a path delimiter; an empty or missing folder lists
  // nothing.
  explicit FolderFiles(std::string folder);

  const std::string& Folder() const { return folder_; }
  // The path of the file with that name (ASCII case ignored), spelt as on
  // disk, the exact spelling preferred; nullopt when there is none.
  std::optional<std::string> Find(const std::string& fileName) const;
  // The paths of every file whose name equals the name, ASCII case ignored.
  std::vector<std::string> FindAll(const std::string& fileName) const;
  // Whether a file has this name, ASCII case ignored.
  bool Has(std::string_view fileName) const { return Lookup(fileName) != nullptr; }
  // The same with the name's hash (nocase::Hash) taken beforehand. For
  // many names in a row, a look-up's table slot can be loaded ahead of it
  // (Prefetch), and once that is there, the name it points at (PrefetchName).
  bool Has(std::string_view fileName, uint32_t hash) const { return Lookup(fileName, hash) != nullptr; }
  void Prefetch(uint32_t hash) const;
  void PrefetchName(uint32_t hash) const;
  // Calls f with every listed name, in the listing's order.
  template <class F>
  void ForEachName(F f) const {
    for (size_t record = 0; record < text_.size(); record += kHead + NameAt(static_cast<uint32_t>(record)).size())
      f(NameAt(static_cast<uint32_t>(record)));
  }

 private:
  static constexpr uint32_t kNone = nocase::Index::kNone;
  // Each name is a record in text_: the offset of the next name that
  // differs only in case (4 bytes), the name's length (2 bytes), the name.
  // The table points at records, so a look-up reads the slot and then one
  // place in the text.
  static constexpr size_t kHead = 6;
  uint32_t NextSame(uint32_t record) const {
    uint32_t next;
    std::memcpy(&next, text_.data() + record, 4);
    return next;
  }
  std::string_view NameAt(uint32_t record) const {
    uint16_t length;
    std::memcpy(&length, text_.data() + record + 4, 2);
    return std::string_view(text_.data() + record + kHead, length);
  }
  const nocase::Index::Slot* Lookup(std::string_view fileName) const {
    return Lookup(fileName, nocase::Hash(fileName));
  }
  const nocase::Index::Slot* Lookup(std::string_view fileName, uint32_t hash) const {
    return index_.Find(fileName, hash, [this](uint32_t record) { return NameAt(record); });
  }

  std::string folder_;
  std::string text_;  // the names as on disk, as records
  nocase::Index index_;
};

}  // namespace files
