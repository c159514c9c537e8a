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
  // Whether a file has this name, given in ASCII lower case.
  bool HasLowerCaseName(const std::string& lowerCaseName) const { return Has(lowerCaseName); }

 private:
  static constexpr uint32_t kNone = nocase::Index::kNone;
  struct Name {
    uint32_t offset, length;
    uint32_t nextSame = kNone;  // the next name that differs only in case
  };
  std::string_view NameAt(uint32_t i) const {
    return std::string_view(text_).substr(names_[i].offset, names_[i].length);
  }
  const nocase::Index::Slot* Lookup(std::string_view fileName) const {
    return index_.Find(fileName, nocase::Hash(fileName), [this](uint32_t i) { return NameAt(i); });
  }

  std::string folder_;
  std::string text_;  // the names as on disk, end to end
  std::vector<Name> names_;
  nocase::Index index_;
};

}  // namespace files
