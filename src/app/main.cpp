// corvane: the windows.
#include <QApplication>
#include <QTimer>
#include <clocale>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "demo/DemoGame.h"
#include "platform/LocalDates.h"
#include "platform/MainThread.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "settings/GameEnvironment.h"
#include "settings/ShippedSettings.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtMainThread.h"

namespace {

void Usage() {
  std::cout << "Usage: corvane [--home DIR] [--wine-prefix DIR] [--registry FILE] [--demo [DIR]]\n"
               "               [--game-folder DIR] [--tab INDEX] [--screenshot FILE.png]\n"
               "  --home DIR         the program folder (Settings.ini, install logs); default: the\n"
               "                     executable's folder\n"
               "  --wine-prefix DIR  the Wine prefix the games are installed in (default: $WINEPREFIX\n"
               "                     or ~/.wine)\n"
               "  --registry FILE    read the game folders from this registry file instead of the\n"
               "                     prefix's system.reg\n"
               "  --game-folder DIR  the game's folder for this run, before every other place\n"
               "  --demo [DIR]       make a small made-up game in DIR (default: a folder in the\n"
               "                     temporary folder), or reuse it, and start on it\n"
               "  --tab INDEX        start on this tab (0 All, 1 List View, 2 Cache, 3 Archives,\n"
               "                     4 Install Log, 5 and up the game types)\n"
               "  --screenshot FILE  show the main window, save a picture of it and quit\n";
}

std::string DefaultDemoFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/corvane-demo";
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  dates::PinTimeZone();
  QApplication app(argc, argv);
  QApplication::setApplicationName(kProgramTitle);
  std::setlocale(LC_NUMERIC, "C");
  dates::SetUserFormats(dates::FormatsFromLocale());
  mainthread::MarkMainThread();

  std::string home = text::IncludeTrailingDelimiter(QCoreApplication::applicationDirPath().toStdString());
  std::string prefix = registry::WineRegistry::DefaultPrefix();
  std::string registryFile, screenshot, gameFolder;
  int startTab = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "corvane: " << arg << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--home")
      home = text::IncludeTrailingDelimiter(value());
    else if (arg == "--wine-prefix")
      prefix = value();
    else if (arg == "--registry")
      registryFile = value();
    else if (arg == "--game-folder")
      gameFolder = text::IncludeTrailingDelimiter(value());
    else if (arg == "--screenshot")
      screenshot = value();
    else if (arg == "--tab")
      startTab = std::atoi(value().c_str());
    else if (arg == "--demo") {
      std::string dir = (i + 1 < argc && argv[i + 1][0] != '-') ? argv[++i] : DefaultDemoFolder();
      if (!demo::IsDemoGame(dir)) demo::MakeDemoGame(dir, ShippedSettingsIni());
      demo::DemoLayout layout = demo::DemoLayoutIn(dir);
      home = layout.home;
      prefix = layout.winePrefix;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      std::cerr << "corvane: unknown option " << arg << "\n";
      Usage();
      return 2;
    }
  }

  auto reg = registryFile.empty() ? std::make_unique<registry::WineRegistry>(prefix)
                                  : std::make_unique<registry::WineRegistry>(prefix, registryFile);
  QtDialogs dialogs;
  // A screenshot is taken with nobody at the screen: a box that would wait
  // for an answer (the game not found, an error) is answered instead.
  if (!screenshot.empty()) dialogs.AnswerAfter(200);
  QtMainThread dispatcher;
  mainthread::SetDispatcher(&dispatcher);

  GameSearch search;
  search.places = SearchPlaces::FromEnvironment();
  search.oneRunFolder = gameFolder;
  // Nobody answers the offer when a screenshot is taken.
  search.offerFolderChoice = screenshot.empty();
  TForm1 form1(home, *reg, dialogs, search);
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
  int rc = app.exec();
  // Work still running (an install finishing its archive, a renaming run)
  // stops at its next safe point and hands its last steps to this thread
  // while the windows still stand, so no file is left half-placed.
  form1.FinishWork();
  mainthread::SetDispatcher(nullptr);
  return rc;
}
