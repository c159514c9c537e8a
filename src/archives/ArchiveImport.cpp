/*
 * Copies archives given by path into the archive folder one by one, putting each path into exactly
 * one of the result's four lists, and builds the texts the window shows about the outcome. The
 * checks run in order: a folder or a wrong extension, a missing source, no folder chosen, a folder
 * that cannot be created, then a name already in the folder, which counts as installed, is kept on
 * the user's answer, or is overwritten.
 */
#include "archives/ArchiveImport.h"

#include <cerrno>
#include <cstring>

#include "archives/ArchiveExtensions.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace archives {
namespace {

// Same file when both stats succeed and share device and inode, so the folder's own file reached
// by another spelling is not copied onto itself; a failed stat on either side means different
// files.
bool SameFile(const std::string& a, const std::string& b) {
  const std::optional<files::FileStat> x = files::StatFile(a), y = files::StatFile(b);
  return x && y && x->device == y->device && x->inode == y->inode;
}

std::string Lines(const std::string& heading, const std::vector<std::string>& items) {
  std::string text = heading;
  for (const std::string& item : items) text += "\n" + item;
  return text;
}

}  // namespace

ImportResult ImportArchives(const std::vector<std::string>& paths, const std::string& archiveFolder,
                            const ReplaceQuestion& askReplace) {
  ImportResult result;
  for (const std::string& from : paths) {
    const std::string name = text::ExtractFileName(from);
    if (files::DirectoryExists(from) || !HasArchiveExtension(name)) {
      // When no file name can be taken from the path, the whole path is reported instead.
      result.notArchives.push_back(name.empty() ? from : name);
      continue;
    }
    if (!files::FileExists(from)) {
      result.failed.push_back(name + ": the file does not exist");
      continue;
    }
    if (archiveFolder.empty()) {
      result.failed.push_back(name + ": no archive folder is chosen");
      continue;
    }
    if (!files::ForceDirectories(archiveFolder)) {
      result.failed.push_back(name + ": unable to create folder " + archiveFolder);
      continue;
    }
    const std::string to = archiveFolder + name;
    if (files::FileExists(to)) {
      if (SameFile(from, to)) {  // already in the folder: installed as it is
        result.archives.push_back(to);
        continue;
      }
      if (!askReplace(name, from)) {
        result.kept.push_back(name);
        continue;
      }
    }
    // Cleared first so that a failed copy reports only an error set by this copy; with none set,
    // the general text is used.
    errno = 0;
    if (!files::CopyFile(from, to, false)) {
      result.failed.push_back(name + ": " + (errno != 0 ? std::strerror(errno) : "the copy failed"));
      continue;
    }
    result.archives.push_back(to);
  }
  return result;
}

std::string ReplaceArchiveQuestion(const std::string& name, const std::string& from) {
  return "The Archives folder already holds a file named " + name + ".\nReplace it with " + from + "?";
}

std::string NotArchivesText(const std::vector<std::string>& names) {
  return Lines("These files are not archives and were left alone:", names);
}

std::string ImportFailuresText(const std::vector<std::string>& failures) {
  return Lines("These archives could not be copied into the Archives folder:", failures);
}

std::string NoArchiveFolderText() {
  return "No Archives folder is chosen. Choose one with Options > Archives Folder, then try again.";
}

}  // namespace archives
