#pragma once
// The desktop's Trash, as the freedesktop.org Trash standard lays it
// out, so that a file manager can list and restore what the program
// deleted: the home trash ($XDG_DATA_HOME/Trash, by default
// ~/.local/share/Trash) for files on its file system, and the trash at the
// top of another file system ($topdir/.Trash/$uid when the administrator
// made $topdir/.Trash, else $topdir/.Trash-$uid) for the others. A file is
// never copied across file systems: when no trash on its own file system
// can take it, it stays where it is.
#include <string>
#include <vector>

#include "platform/Outcome.h"

namespace trash {

// Moves a file (not a folder) to the Trash: its .trashinfo is written
// first, then the file is renamed into files/ under the same unique name.
// Fails when that cannot be done; the file is then untouched. The fault
// hook's Delete on the path makes it fail.
Status MoveToTrash(const std::string& path);

// For a file about to be replaced by an atomic rename: a second name for
// it (a hard link) is made in the Trash with its .trashinfo, and the file
// stays where it is. Once the replacement has happened the Trash holds the
// old file; when it has not, Withdraw() takes the entry back. The entry's
// path in files/, or the reason it cannot be made.
Result<std::string> LinkIntoTrash(const std::string& path);
// Removes a Trash entry that LinkIntoTrash made (its path in files/).
void Withdraw(const std::string& trashedPath);

// The home trash folder, with a trailing delimiter.
std::string HomeTrash();

// How the program's deletions go. On by default; the program settings and
// the command line's --permanent choose.
void SetUseTrash(bool on);
// --permanent on the command line: for good, whatever the setting says.
void SetPermanent(bool on);
bool UseTrash();

// Deletes a file as the program's deletions go now: to the Trash, or for
// good. Fails when the file is still there.
Status Discard(const std::string& path);
// The same for many files at once, each with its own outcome; into the
// Trash it waits for the disk once instead of once per file.
std::vector<Status> DiscardAll(const std::vector<std::string>& paths);

// The "Path=" value of a .trashinfo file: every byte but the unreserved
// characters and "/" written as %XX.
std::string PercentEncode(const std::string& path);

}  // namespace trash
