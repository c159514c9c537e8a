/*
 * Holds the table of corvane-cli's commands, in the order they are listed. Each entry pairs a
 * command's name with its usage line, its help text and the function that carries it out. A
 * command's arguments are handed to that function, which drives the window classes through the
 * Session. The help texts that span several lines carry their own line breaks and six-space
 * indents.
 */
#include "cli/Commands.h"

#include "cli/Session.h"

namespace cli {

// The table is a function-local static, so it is built once on the first call. The reference
// returned stays valid for the rest of the run, and later calls share that one table.
const std::vector<Command>& Commands() {
  // Names are matched as listed. The usage strings show how many arguments each command expects.
  // Entries such as cache dispatch further on what they are given.
  static const std::vector<Command> commands = {
      {"maps", "[TYPE]", "List the maps of the All tab, or of a game-type tab.", MapsView},
      {"list", "FILE.mps", "Open a map list file on the List View tab and list it.", ListView},
      {"archives", "[--no-validate]", "List the archive folder (tested unless --no-validate).", ArchivesView},
      {"cache",
       "convert|delete NAME...|--all; remove-converted; remove-partial; edit NAME [--cache-name X] [--real-name Y]",
       "Without arguments: list the Cache view. Otherwise the Cache menu's commands.",
       [](Session& s, const Args& a) { return a.empty() ? CacheView(s, a) : CacheCommand(s, a); }},
      {"zip-info", "ARCHIVE", "List an archive's entries with sizes and ratio (View Archive).", ZipInfo},
      {"log", "", "Show the install log as a tree (archives, each file indented by a TAB).", LogView},
      {"test-archive", "FILE...", "Print the archive test's result, a TAB and the file name for each file.",
       TestArchive},
      {"map-info", "MAP... [--screenshot FILE.png]",
       "Print each map's file name, title, author, players and screenshot size; save one map's screenshot.", MapInfo},
      {"delete-map", "MAP...", "Delete maps (Delete Map; several after one question).", DeleteMap},
      {"uninstall", "MAP", "Uninstall a map with the files of its archive (Uninstall Map).", Uninstall},
      {"rename", "MAP... | --all [TYPE]", "Rename maps to the standard form of their type (Auto Rename).", Rename},
      {"rename-to", "MAP NEWNAME", "Rename a map to a name of your choice (Manually Rename Map).", RenameTo},
      {"find-map", "TEXT [TYPE]", "Find the maps whose name contains the text (Find Map).", FindMap},
      {"save-list", "FILE.mps [VIEW]", "Save a view (all, list, cache, archives or a TYPE) as a map list.", SaveList},
      {"install", "ARCHIVE... | --all | --dry-run ARCHIVE...",
       "Install archives from the archive folder; --dry-run prints what installing them would do and writes "
       "nothing.",
       Install},
      {"delete-archive", "ARCHIVE... | --all", "Delete archives from the archive folder.", DeleteArchive},
      {"find-archive", "TEXT", "Find the archives whose name contains the text (Find Archive).", FindArchive},
      {"settings", "[KEY=VALUE...]",
       "Show the settings, or change keys of the Program Settings dialog (CacheRemove,\n"
       "      ListViewStartupLoad, SmartInstall, InstallOlder, CacheOverwrite, ValidateArchives: 1 or 0;\n"
       "      Game: ut or ut2003) as the dialog does.",
       Settings},
      {"types", "[add TYPE DESCRIPTION | delete TYPE]", "List, add or delete game types (File Types).", Types},
      {"locate", "",
       "List every place the game was found, with its source, the one in use marked *\n"
       "      (+ for the per-user folder when it serves), then the game folders and the archive folder.",
       Locate},
      {"game-folder", "[DIR | --clear]",
       "Show, set (as Options > Game Folder...) or clear the stored game folder of the current game.", GameFolder},
      {"make-demo", "DIR", "Write a small made-up game to try Corvane on.", MakeDemo},
      {"compress", "FILE... [--to DIR]",
       "Write each file's compressed copy for a download redirect (.uz2 for ut2003, .uz for ut)\n"
       "      beside it or into DIR.",
       Compress},
      {"decompress", "FILE... [--to DIR]",
       "Unpack .uz2 and .uz files under their names less the suffix, beside them or into DIR.", Decompress},
      {"redirect", "MAP... --to DIR",
       "Write the compressed copy of each map into a redirect folder, skipping copies newer than the map.", Redirect},
      {"rotation", "TYPE [--from LIST.mps | MAP...] | TYPE --show",
       "Write the maps as the game type's server rotation in the game's main INI (the old file kept\n"
       "      as .bak beside it), or show the rotation.",
       Rotation},
  };
  // The same vector is returned on every call and is never rebuilt.
  return commands;
}

}  // namespace cli
