#pragma once
// The one list of the extensions that make a file an archive: the Archives
// tab lists such files, and files dropped on the window or named on its
// command line are taken as archives by it.
#include <string>
#include <vector>

namespace archives {

// Dot included, lower case.
const std::vector<std::string>& ArchiveExtensions();
// Whether the file name ends in one of them, any case.
bool IsArchiveName(const std::string& name);

}  // namespace archives
