#pragma once
// One run of the command line: the options, the main window built over the
// program folder, and the helpers the commands share.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/ConsoleDialogs.h"
#include "platform/MainThread.h"
#include "platform/Registry.h"

class TForm1;

namespace cli {

// A wrong command line: exit status 2 with the message.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  std::string home;
  std::string winePrefix;
  std::string registryFile;
  std::optional<int> game;
  std::optional<std::string> maps, cache, archives;
  std::string gameFolder;  // --game-folder, for this run only
  bool yes = false;
};

class Session {
 public:
  explicit Session(Options options);
  ~Session();

  TForm1& Form();  // built on first use
  ConsoleDialogs& Dialogs() { return dialogs_; }
  const Options& Opts() const { return options_; }
  const registry::Registry& Registry() const { return *registry_; }
  void WaitForWorkers();

  // Makes the tab active and refreshes it.
  void ShowTab(int index);
  // The index of a game-type tab by its caption (any case); UsageError when
  // there is none.
  int TypeTab(const std::string& type);
  // Selects the grid row whose name (column 1) equals the text, any case;
  // UsageError naming the view when no row does.
  void SelectRow(const std::string& name, const std::string& what);
  // The row of that name, or -1.
  int FindRow(const std::string& name);
  // A map as every map command takes its name: as given when a map has
  // that name, else with the game's map extension added to a name without
  // one ("CTF-Maul" for CTF-Maul.ut2); `exists` says whether a map has it.
  std::string MapName(const std::string& name, const std::function<bool(const std::string&)>& exists);
  // Selects the row of the map in the listed view; UsageError when none.
  void SelectListedMap(const std::string& name);
  // Lists the view (All unless told) and selects the map's row.
  void SelectMap(const std::string& name, int tab = 0);
  // Every listed name of the current view.
  std::vector<std::string> ListedNames();

  // The rows of the grid as TAB lines on standard output, then the two
  // status texts on standard error.
  void PrintGrid();
  void PrintStatus();
  // 0 when the last operation did all it was asked and met no problem,
  // else 1: from its outcome, never from the texts it showed.
  int Outcome();
  // The same for a view, which also fails when the start reported a
  // problem (the game not found, a game folder refused): what it lists
  // then is not what was asked for.
  int ViewOutcome();

 private:
  Options options_;
  mainthread::TaskQueue queue_;
  ConsoleDialogs dialogs_{queue_};
  std::unique_ptr<registry::Registry> registry_;
  std::unique_ptr<TForm1> form_;
  bool startupReported_ = false;
};

}  // namespace cli
