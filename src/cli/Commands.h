#pragma once
// The commands of corvane-cli, one per view and per menu item.
#include <functional>
#include <map>
#include <string>
#include <vector>

class StringGrid;
class TForm1;

namespace cli {

class Session;
using Args = std::vector<std::string>;  // a command's arguments, its options taken out
// The options given to a command, by long name; a flag's value is empty.
using Switches = std::map<std::string, std::string>;

struct CommandOption {
  const char* name;  // the long name, without "--"
  bool takesValue;
};

struct Command {
  const char* name;
  const char* usage;  // the arguments
  const char* help;   // what it does
  std::vector<CommandOption> options;
  size_t leastArgs, mostArgs;  // how many arguments the command takes
  std::function<int(Session&, const Args&, const Switches&)> run;
};

constexpr size_t kAnyNumber = static_cast<size_t>(-1);

const std::vector<Command>& Commands();

// Shared by the commands.
// A usage error unless there are least to most arguments.
void NeedArgs(const Args& args, size_t least, const char* usage, size_t most = kAnyNumber);
bool Has(const Switches& switches, const char* name);
// Rows 1 to the first empty one, columns 1 to lastColumn, as TAB lines.
void PrintRows(const StringGrid& grid, int lastColumn);
// Every name the command line prints goes through these, so that no name
// from an archive, a folder or the install log can send control sequences
// to the terminal. A field (a cell of a TAB line) has its backslashes, TABs,
// line breaks and every other control character escaped (\\, \t, \n, \r,
// \x1b), so a row stays one line of whole columns; a text line (a status
// text, a message) keeps its line breaks and TABs and escapes the other
// control characters the same way.
std::string EscapeCell(const std::string& cell);
std::string EscapeText(const std::string& text);
// The path made absolute against the working folder.
std::string FullPath(const std::string& path);
// Find Map and Find Archive on a tab: the results window's rows printed.
int Find(Session& s, const Args& args, int tab, void (TForm1::*handler)());
// Runs a menu handler on what the view shows (after any selection made),
// waits for its worker, prints the status texts; the exit status of its
// outcome.
int RunHandler(Session& s, void (TForm1::*handler)());
// Runs a handler on each named item in turn, selected by `select`; the
// highest exit status.
int RunOnEach(Session& s, const Args& names, const std::function<void(const std::string&)>& select,
              void (TForm1::*handler)(), const std::function<void()>& after = {});

// The views.
int MapsView(Session& s, const Args& args, const Switches& switches);
int ListView(Session& s, const Args& args, const Switches& switches);
int ArchivesView(Session& s, const Args& args, const Switches& switches);
int CacheView(Session& s, const Args& args, const Switches& switches);
int LogView(Session& s, const Args& args, const Switches& switches);
int TestArchive(Session& s, const Args& args, const Switches& switches);
// The map menu.
int MapInfo(Session& s, const Args& args, const Switches& switches);
int Deps(Session& s, const Args& args, const Switches& switches);
int CheckMaps(Session& s, const Args& args, const Switches& switches);
int DeleteMap(Session& s, const Args& args, const Switches& switches);
int Uninstall(Session& s, const Args& args, const Switches& switches);
int UninstallArchive(Session& s, const Args& args, const Switches& switches);
int ReceiptsStore(Session& s, const Args& args, const Switches& switches);
int Rename(Session& s, const Args& args, const Switches& switches);
int RenameTo(Session& s, const Args& args, const Switches& switches);
int SaveList(Session& s, const Args& args, const Switches& switches);
int FindMap(Session& s, const Args& args, const Switches& switches);
// The archive menu.
int ZipInfo(Session& s, const Args& args, const Switches& switches);
int FindArchive(Session& s, const Args& args, const Switches& switches);
int Install(Session& s, const Args& args, const Switches& switches);
int DeleteArchive(Session& s, const Args& args, const Switches& switches);
// The cache menu.
int CacheCommand(Session& s, const Args& args, const Switches& switches);
// Settings, types and the rest.
int Settings(Session& s, const Args& args, const Switches& switches);
int Types(Session& s, const Args& args, const Switches& switches);
int Locate(Session& s, const Args& args, const Switches& switches);
int GameFolder(Session& s, const Args& args, const Switches& switches);
int MakeDemo(Session& s, const Args& args, const Switches& switches);
// Redirect files.
int Compress(Session& s, const Args& args, const Switches& switches);
int Decompress(Session& s, const Args& args, const Switches& switches);
int Redirect(Session& s, const Args& args, const Switches& switches);
int Rotation(Session& s, const Args& args, const Switches& switches);

}  // namespace cli
