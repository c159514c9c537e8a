/*
 * Makes TAB lines for listed files and filters such lists in place. Each filter removes lines with
 * remove_if and reads only the name before the first TAB, so a bare name and a full line are
 * judged alike. Names that hold a TAB or a line break are left out of every listing.
 */
#include "lists/TabLines.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"

namespace {

// A name with a TAB or a line break cannot stand in a TAB line or a list
// file: it would split into the wrong fields and later name another file.
bool FitsInTabLine(const std::string& name) { return name.find_first_of("\t\r\n") == std::string::npos; }

size_t NameEnd(const std::string& line) {
  // A TAB that is the last character does not end the name, so "x\t" is a name whole, TAB
  // included. A line shorter than two characters is also a name whole.
  if (line.size() < 2) return line.size();
  size_t tab = line.find('\t');
  return tab == std::string::npos || tab == line.size() - 1 ? line.size() : tab;
}

template <class Keep>
void KeepIf(std::vector<std::string>& list, Keep keep) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const std::string& l) { return !keep(l); }), list.end());
}

}  // namespace

std::string TabLine(const std::string& name, int64_t size, int64_t mtimeUnixSeconds) {
  std::string line = name;
  line += '\t';
  line += std::to_string(size);
  line += '\t';
  line += dates::DateText(dates::FromUnixTime(mtimeUnixSeconds));
  return line;
}

void ListFolder(std::vector<std::string>& list, const std::string& folder, bool details) {
  if (!details) {
    // Names alone need no look at each file.
    for (auto& name : files::ListFileNames(text::IncludeTrailingDelimiter(folder)))
      if (FitsInTabLine(name)) list.push_back(std::move(name));
    return;
  }
  // With details each entry is statted for its size and time, and folders are skipped.
  for (const auto& entry : files::ListDirectory(text::IncludeTrailingDelimiter(folder))) {
    if (entry.isFolder || !FitsInTabLine(entry.name)) continue;
    list.push_back(details ? TabLine(entry.name, entry.size, entry.mtimeSec) : entry.name);
  }
}

void KeepLinesWithPrefix(std::vector<std::string>& list, const std::vector<std::string>& prefixes) {
  KeepIf(list, [&](const std::string& line) {
    for (const auto& prefix : prefixes)
      if (text::StartsWithText(line, prefix)) return true;
    return false;
  });
}

void KeepFileTypeMaps(std::vector<std::string>& list, const std::string& settingsPath) {
  KeepLinesWithPrefix(list, ReadFileTypes(settingsPath));
}

void FilterByExtensions(std::vector<std::string>& list, const std::string& first, const std::string& second) {
  KeepIf(list, [&](const std::string& line) {
    // The extension comes from the name part alone, so the size and date fields never count:
    // "m.bsp\t12\t..." gives ".bsp".
    const std::string ext = text::ExtractFileExt(line.substr(0, NameEnd(line)));
    return text::SameText(ext, first) || (!second.empty() && text::SameText(ext, second));
  });
}

std::string LineFileName(const std::string& line) { return line.substr(0, NameEnd(line)); }

void StripToFileNames(std::vector<std::string>& list) {
  // resize keeps the text before NameEnd, the same cut as LineFileName but without a copy.
  for (auto& line : list) line.resize(NameEnd(line));
}
