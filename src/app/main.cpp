// corvane: the windows.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "BuildInfo.h"
#include "demo/DemoGame.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "platform/MainThread.h"
#include "platform/Registry.h"
#include "settings/GameEnvironment.h"
#include "settings/ProgramFolder.h"
#include "settings/ShippedSettings.h"
#include "settings/WindowLayout.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtMainThread.h"

namespace {

const char* const kUsage =
    "Usage: corvane [options] [ARCHIVE...]\n"
    "  --home DIR         the program folder (Settings.ini, install logs); default: the\n"
    "                     executable's folder, or ~/.local/share/corvane for an installed copy\n"
    "  --wine-prefix DIR  the Wine prefix the games are installed in (default: $WINEPREFIX\n"
    "                     or ~/.wine)\n"
    "  --registry FILE    read the game folders from this registry file instead of the\n"
    "                     prefix's system.reg\n"
    "  --game-folder DIR  the game's folder for this run, before every other place\n"
    "  --demo [DIR]       make a small made-up game in DIR (default: a folder in the\n"
    "                     temporary folder), or reuse it, and start on it\n"
    "  --demo-game GAME   the game the demo stands for: ut, ut2003 (default) or ut2004\n"
    "  --tab INDEX        start on this tab (0 All, 1 List View, 2 Cache, 3 Archives,\n"
    "                     4 Install Log, 5 and up the game types)\n"
    "  --screenshot FILE  show the main window, save a picture of it and quit\n"
    "  -h, --help         this text\n"
    "  -v, --version      the program's version\n"
    "  ARCHIVE...         archives to copy into the Archives folder and install, as\n"
    "                     when they are dropped on the window\n";

// One folder per game, so that demos of two games never share a registry.
std::string DefaultDemoFolder(int32_t game) {
  const char* tmp = std::getenv("TMPDIR");
  const GameInfo& info = GameInfoOf(game);
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/corvane-demo" +
         (info.game == 1 ? "" : "-" + std::string(info.cliName));
}

struct StartOptions {
  std::string home, prefix, registryFile, screenshot, demoFolder, gameFolder;
  bool demo = false;
  int32_t demoGame = 1;
  int startTab = 0;
  QStringList archives;
};

// Parsed before the platform starts, so that --help, --version and a wrong
// option need no display. Returns an exit status, or -1 to go on.
int ParseOptions(int argc, char** argv, StartOptions& options) {
  QStringList args;
  for (int i = 0; i < argc; ++i) {
    QString arg = QString::fromLocal8Bit(argv[i]);
    // --demo takes an optional folder, which the parser cannot express.
    if (arg == "--demo" && i + 1 < argc && argv[i + 1][0] != '-') arg = "--demo-folder";
    args << arg;
  }
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{"h", "help"}), version(QStringList{"v", "version"}), demo("demo"),
      demoFolder("demo-folder", {}, "DIR"), home("home", {}, "DIR"), prefix("wine-prefix", {}, "DIR"),
      registryFile("registry", {}, "FILE"), gameFolder("game-folder", {}, "DIR"), tab("tab", {}, "INDEX"),
      screenshot("screenshot", {}, "FILE"), demoGame("demo-game", {}, "GAME");
  parser.addOptions(
      {help, version, demo, demoFolder, demoGame, home, prefix, registryFile, gameFolder, tab, screenshot});
  // Qt's own options are left for QApplication to take.
  for (const char* name : {"platform", "style", "stylesheet", "session", "display", "qwindowgeometry", "qwindowtitle"})
    parser.addOption(QCommandLineOption(name, {}, "VALUE"));
  for (const char* name : {"reverse", "nograb", "dograb", "sync"}) parser.addOption(QCommandLineOption(name));
  if (!parser.parse(args)) {
    std::cerr << "corvane: " << parser.errorText().toStdString() << "\n" << kUsage;
    return 2;
  }
  if (parser.isSet(help)) {
    std::cout << kUsage;
    return 0;
  }
  if (parser.isSet(version)) {
    std::cout << "corvane " << CORVANE_VERSION << "\n";
    return 0;
  }
  options.home = parser.value(home).toStdString();
  options.prefix = parser.isSet(prefix) ? registry::WineRegistry::AbsolutePrefix(parser.value(prefix).toStdString())
                                        : registry::WineRegistry::DefaultPrefix();
  options.registryFile = parser.value(registryFile).toStdString();
  options.screenshot = parser.value(screenshot).toStdString();
  // Folders count from the working folder of the command line, as the
  // command line's own do.
  if (parser.isSet(gameFolder))
    options.gameFolder = QFileInfo(parser.value(gameFolder)).absoluteFilePath().toStdString();
  if (parser.isSet(tab)) {
    bool number = false;
    options.startTab = parser.value(tab).toInt(&number);
    if (!number) {
      std::cerr << "corvane: --tab takes a number, not " << parser.value(tab).toStdString() << "\n";
      return 2;
    }
  }
  if (parser.isSet(demoGame)) {
    const GameInfo* game = GameByName(parser.value(demoGame).toLower().toStdString());
    if (!game) {
      std::cerr << "corvane: --demo-game takes " << GameNames() << ", not " << parser.value(demoGame).toStdString()
                << "\n";
      return 2;
    }
    options.demoGame = game->game;
  }
  options.demo = parser.isSet(demo) || parser.isSet(demoFolder) || parser.isSet(demoGame);
  options.demoFolder = parser.isSet(demoFolder) ? QFileInfo(parser.value(demoFolder)).absoluteFilePath().toStdString()
                                                : DefaultDemoFolder(options.demoGame);
  options.archives = parser.positionalArguments();
  return -1;
}

// --demo: the demo game is made, or reused, and the run starts on its own
// program folder and Wine prefix.
void UseDemoGame(StartOptions& options) {
  if (!demo::IsDemoGame(options.demoFolder, options.demoGame))
    demo::MakeDemoGame(options.demoFolder, ShippedSettingsIni(), options.demoGame);
  demo::DemoLayout layout = demo::DemoLayoutIn(options.demoFolder, options.demoGame);
  options.home = layout.home;
  options.prefix = layout.winePrefix;
}

std::unique_ptr<registry::WineRegistry> RegistryOf(const StartOptions& options) {
  return options.registryFile.empty() ? std::make_unique<registry::WineRegistry>(options.prefix)
                                      : std::make_unique<registry::WineRegistry>(options.prefix, options.registryFile);
}

// Until the window has closed once, no layout is remembered.
bool FirstStart(const std::string& home) {
  return !files::FileExists(WindowLayoutPathIn(home)) && !ReadWindowLayout(home, 0, 0).stored;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  StartOptions options;
  if (int rc = ParseOptions(argc, argv, options); rc >= 0) return rc;
  if (options.demo) UseDemoGame(options);

  dates::PinTimeZone();
  QApplication app(argc, argv);
  QApplication::setApplicationName(kProgramTitle);
  QApplication::setApplicationVersion(CORVANE_VERSION);
  QGuiApplication::setDesktopFileName("org.corvane.Corvane");
  QApplication::setWindowIcon(ProgramIcon());
  std::setlocale(LC_NUMERIC, "C");
  dates::SetUserFormats(dates::FormatsFromLocale());
  mainthread::MarkMainThread();

  std::string home = programfolder::Resolve(options.home);
  const std::string& screenshot = options.screenshot;
  const int startTab = options.startTab;

  std::unique_ptr<registry::WineRegistry> reg = RegistryOf(options);
  QtDialogs dialogs;
#ifdef CORVANE_TEST_HOOKS
  // The tests take screenshots with nobody at the screen: a box that would
  // wait for an answer (the game not found, an error) is answered instead.
  if (!screenshot.empty()) dialogs.AnswerAfter(200);
#endif
  QtMainThread dispatcher;
  mainthread::SetDispatcher(&dispatcher);

  GameSearch search;
  search.places = SearchPlaces::FromEnvironment();
  search.oneRunFolder = options.gameFolder;
  // Nobody answers the offer when a screenshot is taken.
  search.offerFolderChoice = screenshot.empty();
  search.offerDemoGame = screenshot.empty() && !options.demo && FirstStart(home);
  auto form = std::make_unique<TForm1>(home, *reg, dialogs, search);
  if (form->DemoGameWanted) {
    // Started again on the demo game, as with --demo.
    form.reset();
    UseDemoGame(options);
    options.registryFile.clear();
    home = programfolder::Resolve(options.home);
    reg = RegistryOf(options);
    search.offerDemoGame = false;
    form = std::make_unique<TForm1>(home, *reg, dialogs, search);
  }
  TForm1& form1 = *form;
  form1.ManualPage = programfolder::ManualPage(programfolder::ExecutableFolder());
  form1.CreateSecondaryForms();
  if (startTab > 0 && startTab < form1.PageControl1.TabCount()) form1.PageControl1.ActiveIndex = startTab;
  MainWindow window(form1);
  dialogs.SetParent(&window);
  dialogs.AfterModal = [&window] { window.Render(); };
  dispatcher.AfterStep = [&window] { window.Render(); };
  form1.OnRepaint = [&window] { window.Render(); };
  window.show();

  if (!screenshot.empty()) {
    QTimer::singleShot(300, [&] {
      bool saved = window.grab().save(QString::fromStdString(screenshot));
      if (!saved) std::cerr << "corvane: cannot save " << screenshot << "\n";
      QApplication::exit(saved ? 0 : 1);
    });
  }
  // Archives named on the command line (the file manager's Open With) are
  // taken once the window has shown its first view.
  if (!options.archives.isEmpty() && screenshot.empty()) {
    QStringList paths;
    for (const QString& archive : options.archives) paths << QFileInfo(archive).absoluteFilePath();
    QTimer::singleShot(0, &window, [&window, paths] { window.OpenArchives(paths); });
  }
#ifdef CORVANE_TEST_HOOKS
  // The start-up benchmark: once the first events after showing the window
  // (its first paint among them) have run, say what the grid holds and quit.
  if (std::getenv("CORVANE_EXIT_WHEN_SHOWN")) {
    QTimer::singleShot(0, [&] {
      QCoreApplication::processEvents();
      std::cout << "shown " << form1.StatusBar1.Panels[1] << std::endl;
      QApplication::exit(0);
    });
  }
#endif
  int rc = app.exec();
  // Work still running (an install finishing its archive, a renaming run)
  // stops at its next safe point and hands its last steps to this thread
  // while the windows still stand, so no file is left half-placed.
  form1.FinishWork();
  mainthread::SetDispatcher(nullptr);
  return rc;
}
