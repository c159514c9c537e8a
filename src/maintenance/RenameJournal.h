#pragma once
// Renames that survive a kill. Before the first map of a run is renamed,
// the run writes a journal into the program folder naming every map it
// will rename, the names each one takes and which file it is (device and
// inode, which a rename keeps). The install log is brought in line only at
// the end. Whatever happens in between, the next run finds the journal of
// a run that is no longer going, puts every map either under its old name
// or under its final one, makes the log name it so, and removes the
// journal. No map is left under a "Temp-" name or an in-between name.
#include <cstdint>
#include <string>
#include <vector>

#include "log/LogFile.h"
#include "maintenance/LogRewrite.h"

namespace maintenance {

struct JournaledMap {
  std::string oldName;             // as listed: the text the log is searched for
  std::vector<std::string> steps;  // the names it takes, the last one final
  uint64_t device = 0, inode = 0;
};

class RenameJournal {
 public:
  RenameJournal(std::string programFolder, std::string mapsFolder, std::string logPath, Occurrences which);
  ~RenameJournal();
  RenameJournal(const RenameJournal&) = delete;
  RenameJournal& operator=(const RenameJournal&) = delete;

  // Plans a map. False when its file is missing from the Maps folder or a
  // name cannot stand in the journal or the log (a TAB or a line break).
  bool Add(const std::string& oldName, const std::vector<std::string>& steps);
  // Writes the journal; nothing may be renamed before. Throws
  // files::FileError when it cannot be written. Without planned maps it
  // writes nothing.
  void Begin();
  // Brings the log in line with the maps: `renames` pairs each listed name
  // with the name its map has now. When the log cannot be read or written,
  // every map that got a new name gets its old one back, so that the log
  // still names it. The journal goes once every map is under the name the
  // log gives it. Returns the log's error, empty when it was written.
  // With the log the run read at its start, which is read again only when
  // the file changed meanwhile.
  std::string Settle(const std::vector<MapRename>& renames, installlog::LogFile* log = nullptr);

 private:
  std::string programFolder_, mapsFolder_, logPath_;
  Occurrences which_;
  std::vector<JournaledMap> maps_;
  std::string path_;  // set by Begin
};

// Settles the journals of renaming runs that are no longer going (killed,
// or unable to give maps back their names), and removes the temporary
// files that ended processes left in the program folder. Returns what could not be put
// right; empty when all is in order.
std::vector<std::string> FinishInterruptedRenames(const std::string& programFolder);
// Whether FinishInterruptedRenames would find anything to do.
bool HasInterruptedRenames(const std::string& programFolder);

}  // namespace maintenance
