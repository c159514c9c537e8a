#pragma once
// The install log as an indented tree text: per record an archive line,
// then one TAB-led line per file (the primary file first).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace installlog {

// The names one log line shows in the tree, as views into the line: the
// archive first, then the primary file and the other files (fields 3, 1,
// 5, 7, ...). A line without a file (an archive that listed nothing) gives
// its one name; a line without fields gives nothing. Nothing is copied, so
// a large log is turned into its tree without a string per field.
void TreeNames(std::string_view record, std::vector<std::string_view>& names);

// Appends the tree lines of one log line (TreeNames, each name but the
// first led by a TAB).
void AppendTreeLines(const std::string& record, std::vector<std::string>& treeText);

// The length of the file at the path, or 0 when there is none.
int64_t FileSizeBytes(const std::string& path);

}  // namespace installlog
