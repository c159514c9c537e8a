/*
 * Lists a folder's files as TAB lines or bare names, and filters such lines by the extension of
 * their name field.
 */
#include "archives/PendingListHelpers.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "platform/Text.h"

namespace archives::pending {

void ListFolder(std::vector<std::string>& list, const std::string& folder, bool details) {
  for (const auto& e : files::ListDirectory(text::IncludeTrailingDelimiter(folder))) {
    // Subfolders are skipped, and so are names holding a TAB or line break, since these would
    // split the line's fields.
    if (e.isFolder || e.name.find_first_of("\t\r\n") != std::string::npos) continue;
    list.push_back(details ? e.name + "\t" + std::to_string(e.size) + "\t" +
                                 dates::DateText(dates::FromUnixTime(e.mtimeSec))
                           : e.name);
  }
}

std::string LineFileName(const std::string& line) {
  // A line under two characters, without a TAB, or whose first TAB is its last character comes
  // back whole; otherwise the text before the first TAB, so "a.zip\t12\t..." gives "a.zip".
  size_t tab = line.size() < 2 ? std::string::npos : line.find('\t');
  return tab == std::string::npos || tab == line.size() - 1 ? line : line.substr(0, tab);
}

void FilterByExtensions(std::vector<std::string>& list, const std::string& first, const std::string& second) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const std::string& line) {
                              std::string ext = text::ExtractFileExt(LineFileName(line));
                              return !(text::SameText(ext, first) || (!second.empty() && text::SameText(ext, second)));
                            }),
             list.end());
}

}  // namespace archives::pending
