#include "platform/FolderFiles.h"

#include "platform/Files.h"

namespace files {

FolderFiles::FolderFiles(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;  // would list the working folder
  ForEachFileName(folder_, [this](std::string_view name) {
    // Offsets are 32-bit: a listing beyond that (never met) keeps its start.
    if (text_.size() + name.size() >= kNone) return;
    names_.push_back(Name{static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(name.size())});
    text_.append(name);
  });
  index_.Reserve(names_.size());
  for (uint32_t i = 0; i < names_.size(); ++i) {
    const std::string_view name = NameAt(i);
    nocase::Index::Slot& same = index_.FindOrAdd(name, nocase::Hash(name), [this](uint32_t j) { return NameAt(j); });
    if (same.first == kNone)
      same.first = i;
    else
      names_[same.last].nextSame = i;
    same.last = i;
  }
}

std::optional<std::string> FolderFiles::Find(const std::string& fileName) const {
  const nocase::Index::Slot* same = Lookup(fileName);
  if (!same) return std::nullopt;
  for (uint32_t i = same->first; i != kNone; i = names_[i].nextSame)
    if (NameAt(i) == fileName) return folder_ + fileName;
  std::string path = folder_;
  path.append(NameAt(same->first));
  return path;
}

std::vector<std::string> FolderFiles::FindAll(const std::string& fileName) const {
  std::vector<std::string> paths;
  const nocase::Index::Slot* same = Lookup(fileName);
  for (uint32_t i = same ? same->first : kNone; i != kNone; i = names_[i].nextSame) {
    paths.push_back(folder_);
    paths.back().append(NameAt(i));
  }
  return paths;
}

}  // namespace files
