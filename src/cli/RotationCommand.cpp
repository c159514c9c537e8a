// A server's map rotation in the game's main INI file.
#include <cstdlib>
#include <iostream>

#include "cli/Commands.h"
#include "cli/Session.h"
#include "lists/MapLists.h"
#include "platform/Files.h"
#include "settings/ServerRotation.h"
#include "ui/TForm1.h"

namespace cli {

int Rotation(Session& s, const Args& given, const Switches& switches) {
  const char* usage = "rotation GAMETYPE [--from LIST.mps | MAP...] | rotation GAMETYPE --show";
  Args args = given;
  TForm1& form = s.Form();
  const int32_t game = form.Settings.Game;
  // The type must name a rotation section for the current game, or a usage error is thrown.
  const auto section = rotation::SectionOf(game, args[0]);
  if (!section) throw UsageError("the game has no server rotation for the type " + args[0]);
  // The type is removed, so what remains is only the maps.
  args.erase(args.begin());
  const char* home = std::getenv("HOME");
  // An unset HOME passes an empty string to the path lookup.
  const std::string path = rotation::MainIniPath(game, form.GameEnv.GameRoot, home ? home : "");

  std::string text;
  try {
    // The INI is read before either branch, so --show and a write both end with status 1 when it
    // cannot be read.
    text = files::ReadWholeFile(path);
  } catch (const files::FileError& e) {
    std::cerr << "Cannot read " << path << " (" << e.what() << ")\n";
    return 1;
  }
  if (Has(switches, "show")) {
    // --show takes neither maps nor --from.
    if (!args.empty() || Has(switches, "from")) throw UsageError(std::string("usage: ") + usage);
    for (const auto& map : rotation::ReadRotation(text, game, *section)) std::cout << EscapeCell(map) << '\n';
    return 0;
  }
  std::vector<std::string> maps;
  if (Has(switches, "from")) {
    if (!args.empty()) throw UsageError(std::string("usage: ") + usage);
    const std::string list = switches.at("from");
    try {
      for (const auto& line : ReadMapList(FullPath(list), form.SettingsPath(), MapExtension(game)))
        maps.push_back(line.substr(0, line.find('\t')));
    } catch (const files::FileError& e) {
      std::cerr << "Cannot read " << EscapeText(list) << " (" << e.what() << ")\n";
      return 1;
    }
  } else {
    maps = args;
  }
  std::string error;
  if (!rotation::WriteRotationFile(path, game, *section, maps, error)) {
    std::cerr << error << '\n';
    return 1;
  }
  // The count goes to standard error, so standard output stays free for --show's map lines.
  std::cerr << maps.size() << " maps in [" << *section << "] of " << path << "\n";
  return 0;
}

}  // namespace cli
