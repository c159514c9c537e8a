#pragma once
// Which folder is the program folder (Settings.ini, the install logs,
// ZipLog.log, LogTreeView.log and the staging folder Zips/).
//
// A copy that can write beside its executable (a build tree, a portable
// copy) keeps its files there. An installed copy cannot, or must not: it
// keeps them in the user's data folder, $XDG_DATA_HOME/corvane, which is
// made at the first start with the shipped Settings.ini copied in.
#include <functional>
#include <string>

namespace programfolder {

// The folder of the running executable, with a trailing delimiter.
std::string ExecutableFolder();

// The data folder of an installed copy (the shipped Settings.ini), found
// from the executable's folder.
std::string DataFolder(const std::string& exeFolder);
// The manual's start page: the installed one, else the one the build puts
// beside the executable; empty when there is none.
std::string ManualPage(const std::string& exeFolder);

// $XDG_DATA_HOME/corvane/ when that variable holds an absolute path, else
// $HOME/.local/share/corvane/; empty when neither gives a folder.
std::string PerUserFolder(const char* xdgDataHome, const char* home);

// Whether files may be created in the folder. Root may write almost
// anywhere, so tests decide this through the file fault hook (a Write
// fault on the folder's path makes it unwritable).
bool FolderWritable(const std::string& folder);

struct Choice {
  std::string folder;    // with a trailing delimiter
  bool perUser = false;  // the user's data folder, to be prepared
};

// The program folder: the --home folder when one was given; else the
// executable's folder when it is writable and is not an installed copy
// (shipped settings in the data folder and none beside the executable);
// else the per-user folder.
Choice Choose(const std::string& exeFolder, const std::string& homeOption, const std::string& perUserFolder);

// Makes the per-user folder and copies the shipped Settings.ini in when it
// holds none (the data folder's copy, else the one built into the program).
// An existing Settings.ini is never touched. Returns an error text, empty
// on success.
std::string Prepare(const std::string& folder, const std::string& dataFolder);

// Choose and Prepare for this process: the environment and the running
// executable. A failure is written to standard error; the program still
// starts, and the first write reports the folder it could not write.
std::string Resolve(const std::string& homeOption);

}  // namespace programfolder
