#include "log/LogTree.h"

#include "log/InstallLog.h"
#include "platform/Files.h"

namespace installlog {

void AppendTreeLines(const std::string& record, std::vector<std::string>& treeText) {
  std::vector<std::string> names;
  RecordFileList(record, names, true);                   // primary file, archive, other files
  if (names.size() >= 2) std::swap(names[0], names[1]);  // the archive heads its files
  for (size_t i = 0; i < names.size(); ++i) treeText.push_back(i == 0 ? names[i] : "\t" + names[i]);
}

int64_t FileSizeBytes(const std::string& path) {
  std::optional<files::FileStat> st = files::StatFile(path);
  return st ? st->size : 0;
}

}  // namespace installlog
