/*
 * Runs corvane-cli: it sets the locale and date formats, parses the global options up to the
 * command's name, then parses that command's own options and words from its Command entry, and
 * runs it on a Session. Both passes use getopt_long through OptionParser, which resets getopt's
 * global state. The passes therefore run strictly one after the other. Usage errors end with
 * status 2 and other exceptions with status 1, each message passed through EscapeText. The program
 * folder is resolved only after the help paths have returned.
 */
#include "cli/Cli.h"

#include <getopt.h>

#include <algorithm>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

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
    "  --game ut|ut2003|ut2004  the game to work with\n"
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

// A command with an empty usage string gets no trailing space after its name. The same rule builds
// the usage text that Main passes to NeedArgs.
void PrintUsage(std::ostream& out) {
  out << "Usage: corvane-cli [options] COMMAND [arguments]\n\n" << kOptionsHelp << "\nCommands:\n";
  for (const auto& c : Commands()) {
    std::string head = std::string("  ") + c.name + (*c.usage ? " " : "") + c.usage;
    out << head << "\n      " << c.help << "\n";
  }
  out << "\nExit status: 0 when the command did all it was asked, 1 when it reported a\n"
         "failure or counted fewer successes than items, 2 for usage errors.\n";
}

// Exact, case-sensitive match on the name; returns nullptr for an unknown command.
const Command* FindCommand(const std::string& name) {
  for (const auto& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

// getopt_long over a copy of the words, with its own messages off: a wrong
// option is a one-line usage error of ours.
class OptionParser {
 public:
  // argv_ points into the strings held by words_, so the pointers stay valid as long as the parser
  // does. The program name goes first because getopt skips argv[0].
  OptionParser(const std::string& program, const std::vector<std::string>& words) : words_(words) {
    words_.insert(words_.begin(), program);
    for (auto& w : words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
    // In glibc, optind 0 forces a full reinitialisation, which clears what the global pass left
    // before the command's pass starts.
    optind = 0;  // starts getopt afresh for each list
    opterr = 0;
  }
  int Count() const { return static_cast<int>(words_.size()); }
  char** Argv() { return argv_.data(); }
  // The message for the '?' or ':' that getopt_long returned.
  std::string Problem(int result, const option* longOptions) const {
    // The word getopt just consumed sits at optind - 1. For example, "--maps" given last with no
    // value yields the word "--maps" and the message "--maps needs a value".
    const std::string word = optind > 0 && optind <= Count() ? argv_[static_cast<size_t>(optind - 1)] : "";
    if (result == ':') {
      if (optopt == 0 || word.rfind("--", 0) == 0) return word.substr(0, word.find('=')) + " needs a value";
      return std::string("-") + static_cast<char>(optopt) + " needs a value";
    }
    // An unknown short option such as "-x" leaves optopt at 'x', and its word does not start with
    // "--".
    if (optopt != 0 && word.rfind("--", 0) != 0) return std::string("unknown option -") + static_cast<char>(optopt);
    // A long option that takes no value but was given one reads as known.
    const std::string name = word.substr(2, word.find('=') - 2);
    for (const option* o = longOptions; o && o->name; ++o)
      if (name == o->name) return "--" + name + " takes no value";
    return "unknown option " + word.substr(0, word.find('='));
  }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

// The arguments after the command's name: its options by name, and the
// other words in order.
struct CommandLine {
  Args args;
  Switches switches;
};

CommandLine ParseCommandLine(const Command& command, const std::vector<std::string>& words) {
  std::vector<option> longOptions;
  for (const CommandOption& o : command.options)
    longOptions.push_back({o.name, o.takesValue ? required_argument : no_argument, nullptr, 0});
  longOptions.push_back({"help", no_argument, nullptr, 'h'});
  longOptions.push_back({nullptr, 0, nullptr, 0});
  OptionParser parser(command.name, words);
  CommandLine line;
  int index = -1, c;
  // "-": every other word comes back as argument 1, in its place.
  while ((c = getopt_long(parser.Count(), parser.Argv(), "-:h", longOptions.data(), &index)) != -1) {
    // The leading "-" in the option string makes getopt_long return 1 for each plain word, which
    // keeps the arguments in their given order among the options.
    if (c == 1) {
      line.args.push_back(optarg);
    } else if (c == 'h') {
      // operator[] adds "help" with an empty value, and Has only tests presence.
      line.switches["help"];
    } else if (c == 0) {
      // optarg is null for an option without a value, which is stored as "".
      line.switches[longOptions[static_cast<size_t>(index)].name] = optarg ? optarg : "";
    } else {
      throw UsageError(std::string(command.name) + ": " + parser.Problem(c, longOptions.data()));
    }
  }
  // getopt stops at "--" and leaves the words after it, which all become arguments, even ones that
  // start with "-".
  for (int i = optind; i < parser.Count(); ++i) line.args.push_back(parser.Argv()[i]);  // after "--"
  return line;
}

}  // namespace

int Main(int argc, char** argv) {
  // The environment's locale is set first, then LC_NUMERIC goes back to "C", so number formatting
  // keeps the "C" locale while the other categories follow the user.
  std::setlocale(LC_ALL, "");
  dates::PinTimeZone();
  std::setlocale(LC_NUMERIC, "C");
  dates::SetUserFormats(dates::FormatsFromLocale());

  Options options;
  // Set before parsing, so --wine-prefix replaces this default.
  options.winePrefix = registry::WineRegistry::DefaultPrefix();
  try {
    // The values start at 256, above any char, so they never collide with the short options 'h',
    // 'v' and 'y' in the switch below.
    enum { kHome = 256, kGame, kMaps, kCache, kArchives, kWinePrefix, kGameFolder, kRegistry, kPermanent };
    static const option kGlobalOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'v'},
        {"yes", no_argument, nullptr, 'y'},
        {"home", required_argument, nullptr, kHome},
        {"game", required_argument, nullptr, kGame},
        {"maps", required_argument, nullptr, kMaps},
        {"cache", required_argument, nullptr, kCache},
        {"archives", required_argument, nullptr, kArchives},
        {"wine-prefix", required_argument, nullptr, kWinePrefix},
        {"game-folder", required_argument, nullptr, kGameFolder},
        {"registry", required_argument, nullptr, kRegistry},
        {"permanent", no_argument, nullptr, kPermanent},
        {nullptr, 0, nullptr, 0},
    };
    // If argc is 0 there is no argv[0]. std::min keeps the word range empty instead of starting
    // past the end.
    OptionParser parser(argc > 0 ? argv[0] : "corvane-cli",
                        std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    int c;
    // "+": the options end at the command's name.
    while ((c = getopt_long(parser.Count(), parser.Argv(), "+:hvy", kGlobalOptions, nullptr)) != -1) {
      const std::string value = optarg ? optarg : "";
      switch (c) {
        case 'h': PrintUsage(std::cout); return 0;
        case 'v': std::cout << "corvane-cli " << CORVANE_VERSION << "\n"; return 0;
        case 'y': options.yes = true; break;
        case kHome: options.home = text::IncludeTrailingDelimiter(value); break;
        case kGame: {
          // Game names are matched in ASCII lower case, so "UT2004" and "ut2004" both work.
          std::string g = text::AsciiLower(value);
          const GameInfo* game = GameByName(g);
          if (!game) throw UsageError("--game takes " + GameNames() + ", not " + g);
          options.game = game->game;
          break;
        }
        case kMaps: options.maps = value; break;
        case kCache: options.cache = value; break;
        case kArchives: options.archives = value; break;
        // The prefix is looked into from other folders: it must not
        // depend on this one.
        case kWinePrefix: options.winePrefix = registry::WineRegistry::AbsolutePrefix(value); break;
        case kGameFolder:
          options.gameFolder = text::IncludeTrailingDelimiter(FullPath(value));
          // A folder without the game's folders is a usage error before any command runs.
          if (!HoldsGameFolders(options.gameFolder)) throw UsageError(RefusedGameFolderMessage(options.gameFolder));
          break;
        case kRegistry: options.registryFile = value; break;
        // A process-wide setting: every later discard in this run deletes for good.
        case kPermanent: trash::SetPermanent(true); break;
        // Covers the '?' and ':' that getopt returns for unknown options and missing values.
        default: throw UsageError(parser.Problem(c, kGlobalOptions));
      }
    }
    int i = optind;
    if (i >= parser.Count()) throw UsageError("no command given (corvane-cli --help lists them)");
    std::string name = parser.Argv()[i++];
    std::vector<std::string> words(parser.Argv() + i, parser.Argv() + parser.Count());
    // "help NAME" becomes "NAME --help", so it prints that command's usage. A bare "help" prints
    // the full text.
    if (name == "help") {
      if (words.empty()) {
        PrintUsage(std::cout);
        return 0;
      }
      name = words[0];
      words = {"--help"};
    }
    const Command* command = FindCommand(name);
    if (!command) throw UsageError("unknown command " + name + " (corvane-cli --help lists them)");
    const CommandLine line = ParseCommandLine(*command, words);
    if (Has(line.switches, "help")) {
      std::cout << "Usage: corvane-cli [options] " << command->name << " " << command->usage << "\n  " << command->help
                << "\n";
      return 0;
    }
    const std::string usage = std::string(command->name) + (*command->usage ? " " : "") + command->usage;
    // The argument count is checked against the command's bounds before a Session is built, so a
    // wrong count creates no program folder.
    NeedArgs(line.args, command->leastArgs, usage.c_str(), command->mostArgs);
    // Only now: a per-user program folder is made at the first real run,
    // not for --help.
    options.home = programfolder::Resolve(options.home);
    Session session(options);
    return command->run(session, line.args, line.switches);
  } catch (const UsageError& e) {
    std::cerr << "corvane-cli: " << EscapeText(e.what()) << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "Error: " << EscapeText(e.what()) << "\n";
    return 1;
  }
}

}  // namespace cli
