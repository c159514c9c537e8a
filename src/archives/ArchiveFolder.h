#pragma once
// The archive folder: which of its files are listed as archives, and their
// deletion. The main window's Archives tab and a command line share these.
#include <string>
#include <vector>

namespace zip {
class ZipBuilder;
}

namespace archives {

// The archives directly in the folder (the files with an extension of
// ArchiveExtensions) as TAB lines, in the
// order the file system lists them. With `validate`, only the files that
// the component's archive test accepts (result 1) stay; the component
// reports through its OnMessage a file that cannot be opened.
std::vector<std::string> ListArchives(const std::string& zipFolder, bool validate, zip::ZipBuilder& component);

// Deletes folder + each name, in order; the number the file system reports
// as deleted.
int DeleteArchives(const std::string& zipFolder, const std::vector<std::string>& names);

}  // namespace archives
