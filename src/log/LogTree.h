#pragma once
// The install log as an indented tree text: per record an archive line,
// then one TAB-led line per file (the primary file first).
#include <cstdint>
#include <string>
#include <vector>

namespace installlog {

// Appends the tree lines of one log line. A line without a file (an archive
// that listed nothing) gives its one name as a top-level line; a line
// without fields gives nothing.
void AppendTreeLines(const std::string& record, std::vector<std::string>& treeText);

// The length of the file at the path, or 0 when there is none.
int64_t FileSizeBytes(const std::string& path);

}  // namespace installlog
