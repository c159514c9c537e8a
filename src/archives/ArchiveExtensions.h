#pragma once
// The extensions of the files that are archives to Corvane: the archive
// folder lists them, and whatever else takes archives from the user (drag
// and drop, the command line) accepts the same. The archive test decides by
// signature whether a file so named really is one.
#include <string>
#include <vector>

namespace archives {

// Dot included, lower case: ".zip", ".exe", ".umod", ".ut2mod", ".ut4mod", ".7z",
// ".rar", and a download redirect's ".uz2" and ".uz" (one-file archives).
const std::vector<std::string>& ArchiveExtensions();
// Whether the file name ends in one of them, compared without regard to case.
bool HasArchiveExtension(const std::string& fileName);

}  // namespace archives
