#pragma once
// Archives brought to the program from elsewhere (dropped on the window,
// named on its command line): copied into the archive folder so that the
// Archives tab lists them and the install log names them by that folder's
// files, then installed in one run.
#include <functional>
#include <string>
#include <vector>

namespace archives {

struct ImportResult {
  std::vector<std::string> archives;     // paths in the archive folder to install, in the order given
  std::vector<std::string> notArchives;  // file names that are no archive by their extension
  std::vector<std::string> kept;         // names whose file in the folder the user chose to keep
  std::vector<std::string> failed;       // "name: reason" for copies that could not be made
};

// Asked before a different file of the same name in the folder is
// replaced; true replaces it.
using ReplaceQuestion = std::function<bool(const std::string& name, const std::string& from)>;

// Copies each archive among the paths into the folder (created when
// missing; it ends with a delimiter). A file that already is the folder's
// file of that name is not copied onto itself; a different one is replaced
// only when the question says so. Nothing is copied when the folder is
// empty text: every archive then fails.
ImportResult ImportArchives(const std::vector<std::string>& paths, const std::string& archiveFolder,
                            const ReplaceQuestion& askReplace);

// The texts the window shows about an import.
std::string ReplaceArchiveQuestion(const std::string& name, const std::string& from);
std::string NotArchivesText(const std::vector<std::string>& names);
std::string ImportFailuresText(const std::vector<std::string>& failures);
std::string NoArchiveFolderText();

}  // namespace archives
