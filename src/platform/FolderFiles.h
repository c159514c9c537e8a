#pragma once
// One listing of a folder, taken once per operation, to find files by name
// without regard to letter case. The game was made for a file system that
// ignores case, so its index files, logs and settings name files in any
// case; on disk each has one spelling of its own.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
  // Whether a file has this name, given in ASCII lower case.
  bool HasLowerCaseName(const std::string& lowerCaseName) const { return byLowerName_.count(lowerCaseName) > 0; }

 private:
  std::string folder_;
  std::unordered_multimap<std::string, std::string> byLowerName_;  // lower-case name -> name on disk
};

}  // namespace files
