#pragma once
// The commands of corvane-cli, one per view and per menu item.
#include <functional>
#include <string>
#include <vector>

class StringGrid;
class TForm1;

namespace cli {

class Session;
using Args = std::vector<std::string>;

struct Command {
  const char* name;
  const char* usage;  // the arguments
  const char* help;   // what it does
  std::function<int(Session&, const Args&)> run;
};

const std::vector<Command>& Commands();

// Shared by the commands.
void NeedArgs(const Args& args, size_t least, const char* usage);  // else a usage error
bool HasFlag(const Args& args, const std::string& flag);
// Rows 1 to the first empty one, columns 1 to lastColumn, as TAB lines.
void PrintRows(const StringGrid& grid, int lastColumn);
// A cell as PrintRows writes it: backslash, TAB and line breaks escaped
// (\\, \t, \n, \r), so that every row stays one line of whole columns.
std::string EscapeCell(const std::string& cell);
// The path made absolute against the working folder.
std::string FullPath(const std::string& path);
// Find Map and Find Archive on a tab: the results window's rows printed.
int Find(Session& s, const Args& args, int tab, void (TForm1::*handler)());

// The views.
int MapsView(Session& s, const Args& args);
int ListView(Session& s, const Args& args);
int ArchivesView(Session& s, const Args& args);
int CacheView(Session& s, const Args& args);
int LogView(Session& s, const Args& args);
int TestArchive(Session& s, const Args& args);
// The map menu.
int MapInfo(Session& s, const Args& args);
int DeleteMap(Session& s, const Args& args);
int Uninstall(Session& s, const Args& args);
int Rename(Session& s, const Args& args);
int RenameTo(Session& s, const Args& args);
int SaveList(Session& s, const Args& args);
int FindMap(Session& s, const Args& args);
// The archive menu.
int ZipInfo(Session& s, const Args& args);
int FindArchive(Session& s, const Args& args);
int Install(Session& s, const Args& args);
int DeleteArchive(Session& s, const Args& args);
// The cache menu.
int CacheCommand(Session& s, const Args& args);
// Settings, types and the rest.
int Settings(Session& s, const Args& args);
int Types(Session& s, const Args& args);
int Locate(Session& s, const Args& args);
int GameFolder(Session& s, const Args& args);
int MakeDemo(Session& s, const Args& args);
// Redirect files.
int Compress(Session& s, const Args& args);
int Decompress(Session& s, const Args& args);
int Redirect(Session& s, const Args& args);
int Rotation(Session& s, const Args& args);

}  // namespace cli
