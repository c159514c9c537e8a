#include "platform/FolderFiles.h"

#include "platform/Files.h"
#include "platform/Text.h"

namespace files {

FolderFiles::FolderFiles(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;  // would list the working folder
  std::vector<std::string> names = ListFileNames(folder_);
  byLowerName_.reserve(names.size());
  for (auto& name : names) {
    std::string lower = text::AsciiLower(name);
    byLowerName_.emplace(std::move(lower), std::move(name));
  }
}

std::optional<std::string> FolderFiles::Find(const std::string& fileName) const {
  auto range = byLowerName_.equal_range(text::AsciiLower(fileName));
  if (range.first == range.second) return std::nullopt;
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == fileName) return folder_ + fileName;
  return folder_ + range.first->second;
}

std::vector<std::string> FolderFiles::FindAll(const std::string& fileName) const {
  std::vector<std::string> paths;
  auto range = byLowerName_.equal_range(text::AsciiLower(fileName));
  for (auto it = range.first; it != range.second; ++it) paths.push_back(folder_ + it->second);
  return paths;
}

}  // namespace files
