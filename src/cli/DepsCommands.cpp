// deps and check-maps: the packages a map needs and where the game finds them.
#include <iostream>

#include "cli/Commands.h"
#include "cli/Session.h"
#include "deps/Dependencies.h"
#include "settings/GameLookup.h"
#include "ui/TForm1.h"

namespace cli {
namespace {

// Built from the current game, its root, the per-user folder of that game and the cache folder.
// The finder's problems are printed as warnings each time one is built.
deps::PackageFinder Finder(Session& s) {
  TForm1& form = s.Form();
  const int32_t game = form.Settings.Game;
  const deps::PackageFinder finder(
      {game, form.GameEnv.GameRoot, UserFolderOf(form.Search.places, game), form.GameEnv.CacheFolder});
  for (const std::string& problem : finder.Problems()) std::cerr << "Warning: " << problem << "\n";
  return finder;
}

// The separator goes only between parts, so {"a","b"} with "," gives "a,b" and an empty list gives
// "".
std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
  return out;
}

}  // namespace

// Prints one TAB line per needed package: map, package, kinds, status and where it was found.
// Notes go to standard error. An unreadable map sets exit status 1, and the rest are still
// checked.
int Deps(Session& s, const Args& args, const Switches&) {
  const deps::PackageFinder finder = Finder(s);
  int rc = 0;
  for (const std::string& name : args) {
    // A bare name is a map of the Maps folder, else a package along the
    // game's search paths; anything else a file's path.
    std::string path = name;
    if (name.find('/') == std::string::npos) {
      const std::string inMaps = s.Form().MapsFolderPath() + name;
      // The Maps folder is tried first (any case), then the game's search paths. Failing both, the
      // Maps path is kept so the read error names it.
      path = deps::FindNoCase(inMaps).value_or(finder.FindFile(name).value_or(inMaps));
    }
    const deps::PackageDependencies found = deps::DependenciesOf(path, finder);
    if (!found.error.empty()) {
      std::cerr << EscapeText(name) << ": cannot be read (" << EscapeText(found.error) << ")\n";
      rc = 1;
      continue;
    }
    for (const deps::Dependency& d : found.needs) {
      std::cout << EscapeCell(name) << '\t' << EscapeCell(d.name) << '\t' << EscapeCell(Joined(d.kinds, ",")) << '\t'
                << deps::StatusText(d.status) << '\t' << EscapeCell(d.where) << '\n';
      if (!d.note.empty())
        std::cerr << EscapeText(name) << ": " << EscapeText(d.name) << ": " << EscapeText(d.note) << "\n";
    }
  }
  return rc;
}

// Checks the maps listed on the All tab, or on the given type's tab. It exits 1 when any map needs
// a missing package; unreadable maps are reported but do not change the status.
int CheckMaps(Session& s, const Args& args, const Switches&) {
  s.ShowTab(args.empty() ? kTabAll : s.TypeTab(args[0]));
  const std::vector<std::string> maps = s.ListedNames();
  const deps::PackageFinder finder = Finder(s);
  int withMissing = 0;
  for (const deps::MapCheck& c : deps::CheckMaps(s.Form().MapsFolderPath(), maps, finder)) {
    if (!c.error.empty()) {
      std::cerr << EscapeText(c.map) << ": cannot be read (" << EscapeText(c.error) << ")\n";
      continue;
    }
    // Each result without an error is printed and counted as a map with missing packages.
    ++withMissing;
    std::cout << EscapeCell(c.map) << '\t' << EscapeCell(Joined(c.missing, ", ")) << '\n';
  }
  std::cerr << withMissing << " of " << maps.size() << " maps need packages that are missing.\n";
  return withMissing ? 1 : 0;
}

}  // namespace cli
