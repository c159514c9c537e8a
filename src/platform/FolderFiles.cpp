#include "platform/FolderFiles.h"

#include "platform/Files.h"
#include "platform/Text.h"

namespace files {

FolderFiles::FolderFiles(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;  // would list the working folder
  std::vector<std::string> names = ListFileNames(folder_);
  names_.reserve(names.size());
  byLowerName_.reserve(names.size());
  for (auto& name : names) {
    byLowerName_.emplace(text::AsciiLower(name), name);
    names_.insert(std::move(name));
  }
}

std::optional<std::string> FolderFiles::Find(const std::string& fileName) const {
  if (names_.count(fileName)) return folder_ + fileName;
  auto it = byLowerName_.find(text::AsciiLower(fileName));
  if (it == byLowerName_.end()) return std::nullopt;
  return folder_ + it->second;
}

std::vector<std::string> FolderFiles::FindAll(const std::string& fileName) const {
  std::vector<std::string> paths;
  auto range = byLowerName_.equal_range(text::AsciiLower(fileName));
  for (auto it = range.first; it != range.second; ++it) paths.push_back(folder_ + it->second);
  return paths;
}

}  // namespace files
