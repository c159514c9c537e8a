#include "log/LogTree.h"

#include <utility>

#include "platform/Files.h"

namespace installlog {

void TreeNames(std::string_view record, std::vector<std::string_view>& names) {
  names.clear();
  // Fields end at a TAB (the text after the last one belongs to none); the
  // names are the odd fields, the dates between them are skipped.
  bool isName = true;
  size_t start = 0;
  for (size_t tab = record.find('\t'); tab != std::string_view::npos; tab = record.find('\t', start)) {
    if (isName) names.push_back(record.substr(start, tab - start));
    isName = !isName;
    start = tab + 1;
  }
  if (names.size() >= 2) std::swap(names[0], names[1]);  // the archive heads its files
}

void AppendTreeLines(const std::string& record, std::vector<std::string>& treeText) {
  std::vector<std::string_view> names;
  TreeNames(record, names);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string line = i == 0 ? std::string() : std::string("\t");
    line += names[i];
    treeText.push_back(std::move(line));
  }
}

int64_t FileSizeBytes(const std::string& path) {
  std::optional<files::FileStat> st = files::StatFile(path);
  return st ? st->size : 0;
}

}  // namespace installlog
