#include "cli/Cli.h"

#include <clocale>
#include <iostream>

#include "BuildInfo.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/Trash.h"
#include "settings/GameLookup.h"
#include "settings/ProgramFolder.h"

namespace cli {
namespace {

const char* const kOptionsHelp =
    "Options (for this run only unless a command stores them):\n"
    "  --home DIR          the program folder: Settings.ini, install logs (default: the\n"
    "                      executable's folder, or ~/.local/share/corvane for an\n"
    "                      installed copy)\n"
    "  --game ut|ut2003    the game to work with\n"
    "  --maps DIR          the Maps folder (as Options > Maps Folder)\n"
    "  --cache DIR         the Cache folder (as Options > Cache Folder)\n"
    "  --archives DIR      the archive folder (as Options > Archives Folder, not stored)\n"
    "  --wine-prefix DIR   the Wine prefix the games are installed in (default: $WINEPREFIX\n"
    "                      or ~/.wine)\n"
    "  --registry FILE     a Wine registry file to read the game's folder from\n"
    "  --game-folder DIR   the game's folder for this run, before every other place\n"
    "  --yes               answer Yes to every confirmation (without it a confirmation is\n"
    "                      asked on the terminal, and answered No without a terminal)\n"
    "  --permanent         delete files for good instead of moving them to the Trash\n"
    "  --help              this text; COMMAND --help for one command\n"
    "  --version           the program's version\n";

void PrintUsage(std::ostream& out) {
  out << "Usage: corvane-cli [options] COMMAND [arguments]\n\n" << kOptionsHelp << "\nCommands:\n";
  for (const auto& c : Commands()) {
    std::string head = std::string("  ") + c.name + (*c.usage ? " " : "") + c.usage;
    out << head << "\n      " << c.help << "\n";
  }
  out << "\nExit status: 0 when the command did all it was asked, 1 when it reported a\n"
         "failure or counted fewer successes than items, 2 for usage errors.\n";
}

const Command* FindCommand(const std::string& name) {
  for (const auto& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

int Main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  dates::PinTimeZone();
  std::setlocale(LC_NUMERIC, "C");
  dates::SetUserFormats(dates::FormatsFromLocale());

  Options options;
  options.winePrefix = registry::WineRegistry::DefaultPrefix();
  Args args;
  try {
    int i = 1;
    for (; i < argc; ++i) {
      std::string a = argv[i];
      if (a.empty() || a[0] != '-' || a == "-") break;
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw UsageError(a + " needs a value");
        return argv[++i];
      };
      if (a == "--help" || a == "-h") {
        PrintUsage(std::cout);
        return 0;
      } else if (a == "--version" || a == "-v") {
        std::cout << "corvane-cli " << CORVANE_VERSION << "\n";
        return 0;
      } else if (a == "--home") {
        options.home = text::IncludeTrailingDelimiter(value());
      } else if (a == "--game") {
        std::string g = text::AsciiLower(value());
        if (g == "ut" || g == "0")
          options.game = 0;
        else if (g == "ut2003" || g == "1")
          options.game = 1;
        else
          throw UsageError("--game takes ut or ut2003, not " + g);
      } else if (a == "--maps") {
        options.maps = value();
      } else if (a == "--cache") {
        options.cache = value();
      } else if (a == "--archives") {
        options.archives = value();
      } else if (a == "--wine-prefix") {
        options.winePrefix = value();
      } else if (a == "--game-folder") {
        options.gameFolder = text::IncludeTrailingDelimiter(FullPath(value()));
        if (!HoldsGameFolders(options.gameFolder)) throw UsageError(RefusedGameFolderMessage(options.gameFolder));
      } else if (a == "--registry") {
        options.registryFile = value();
      } else if (a == "--permanent") {
        trash::SetPermanent(true);
      } else if (a == "--yes" || a == "-y") {
        options.yes = true;
      } else {
        throw UsageError("unknown option " + a);
      }
    }
    if (i >= argc) throw UsageError("no command given (corvane-cli --help lists them)");
    std::string name = argv[i++];
    for (; i < argc; ++i) args.push_back(argv[i]);
    if (name == "help") {
      if (args.empty()) {
        PrintUsage(std::cout);
        return 0;
      }
      name = args[0];
      args = {"--help"};
    }
    const Command* command = FindCommand(name);
    if (!command) throw UsageError("unknown command " + name + " (corvane-cli --help lists them)");
    for (const auto& a : args) {
      if (a == "--help" || a == "-h") {
        std::cout << "Usage: corvane-cli [options] " << command->name << " " << command->usage << "\n  "
                  << command->help << "\n";
        return 0;
      }
    }
    // Only now: a per-user program folder is made at the first real run,
    // not for --help.
    options.home = programfolder::Resolve(options.home);
    Session session(options);
    return command->run(session, args);
  } catch (const UsageError& e) {
    std::cerr << "corvane-cli: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "Error: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace cli
