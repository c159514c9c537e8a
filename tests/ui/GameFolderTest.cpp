/*
 * Tests for how the main form finds, stores and forgets the game folder. Each test uses an
 * AppFixture with a fake registry, scripted dialogs and a temporary home. Folder choices and
 * yes/no answers are queued before a start or before `Run` of a menu handler; afterwards the test
 * checks the dialogs shown, the resolved `GameEnv`, the grid and Settings.ini. The cases cover a
 * chosen folder being stored, a folder with neither Maps nor System being refused, a stored folder
 * being forgotten, a failed settings write, the prompts at start-up, the demo game offer, and
 * system-wide or per-user installs.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/GameLookup.h"
#include "support/FakeHome.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/Menus.h"
#include "ui/TForm1.h"
#include "ui/TForm6.h"

namespace fs = std::filesystem;

namespace {
// The exact start-up text shown when no UT2003 install is found, including its line break and run
// of spaces; tests compare it character for character.
const std::string kNotFound =
    "Can't Find Unreal Tournament 2003 on your system.\n            Change Game in Program Settings.";
}

TEST(GameFolder, TheMenuItemStoresAGameFolderThatTheNextStartUses) {
  AppFixture app;
  // Shipped settings and no registry install, so this start shows the not-found message once.
  app.WriteShippedSettings();
  app.MakeGameFolders();
  WriteFile(app.Game / "Maps/DM-Chosen.ut2", "x");
  TForm1& form = app.Start();
  ASSERT_EQ(app.Dialogs.Messages, std::vector<std::string>{kNotFound});

  bool inMenu = false;
  // Scans the items of the second top-level menu for one whose handler is GameFolder1Click, so the
  // item is reachable from the menu and not only callable.
  for (const auto& item : MainMenu()[1].items) inMenu |= item.handler == &TForm1::GameFolder1Click;
  EXPECT_TRUE(inMenu);
  // The fake folder browser hands back the queued path as the user's pick.
  app.Dialogs.FolderChoices = {app.Game.Path()};
  form.Run(&TForm1::GameFolder1Click);
  // Each recorded browser is a pair whose first element is its title.
  EXPECT_EQ(app.Dialogs.FolderBrowsers.back().first, "Game Folder");
  EXPECT_EQ(form.GameEnv.MapsFolder, app.Game / "Maps/");
  EXPECT_EQ(form.StringGrid1.Cell(1, 1), "DM-Chosen.ut2");  // the view shows the game at once
  // The chosen folder must reach Settings.ini under this key; find gives npos if it was never
  // written.
  EXPECT_NE(ReadFile(app.Home / "Settings.ini").find("UT2003GameFolder=" + app.Game.Path()), std::string::npos);
  EXPECT_EQ(app.Dialogs.Messages.size(), 1u);

  // A fresh fixture supplies a new registry and dialogs, but the form is built on the first run's
  // home, so only Settings.ini carries the folder over; no message means the stored value was
  // used.
  AppFixture next;  // the same program folder, another run
  TForm1 again(app.Home.Path(), next.Registry, next.Dialogs);
  EXPECT_TRUE(next.Dialogs.Messages.empty());
  EXPECT_EQ(again.GameEnv.GameRoot, app.Game.Path());

  // The stored folder belongs to its game: switching games looks up the other.
  form.Form6->FormShow();
  // Selecting entry 0 and firing the change handler switches to the other game, whose lookup does
  // not use the UT2003 folder stored above and so fails.
  form.Form6->ComboBox1 = 0;
  form.Form6->ComboBox1Change();
  EXPECT_EQ(app.Dialogs.Messages.back(), "Can't find Unreal Tournament installed on your system.");
}

// The loop tries an existing folder holding only Textures and a path that does not exist; both
// must be refused with the same message.
TEST(GameFolder, AFolderWithoutMapsOrSystemIsRefused) {
  AppFixture app;
  app.Registry.InstallUT2003("/games/ut2003");
  TForm1& form = app.Start();
  fs::create_directories(app.Game / "Textures");
  for (const std::string& folder : {app.Game.Path(), app.Game / "missing"}) {
    app.Dialogs.FolderChoices = {folder};
    form.Run(&TForm1::GameFolder1Click);
    ASSERT_FALSE(app.Dialogs.Messages.empty());
    // The message is built from the folder with a trailing delimiter, so a choice given without
    // one is reported with it.
    EXPECT_EQ(app.Dialogs.Messages.back(), RefusedGameFolderMessage(text::IncludeTrailingDelimiter(folder)));
    EXPECT_NE(app.Dialogs.Messages.back().find("holds neither a Maps nor a System folder"), std::string::npos);
    EXPECT_FALSE(form.LastOutcome.Succeeded());
  }
  // A refusal leaves the registry root in force and writes no Settings.ini.
  EXPECT_EQ(form.GameEnv.GameRoot, "/games/ut2003/");
  EXPECT_FALSE(Exists(app.Home / "Settings.ini"));
  // A folder with only one of the two is taken.
  fs::create_directories(app.Game / "System");
  app.Dialogs.FolderChoices = {app.Game.Path()};
  form.Run(&TForm1::GameFolder1Click);
  EXPECT_EQ(form.GameEnv.GameRoot, app.Game.Path());
}

TEST(GameFolder, CancellingOffersToForgetTheStoredFolderAndClearingReturnsToTheLookup) {
  AppFixture app;
  app.MakeGameFolders();
  app.Registry.InstallUT2003("/games/ut2003");
  app.WriteSettings("[Program]\r\nGame=1\r\n");
  // Stored under game 1, the same index the settings select, so start-up uses it ahead of the
  // registry path.
  StoreGameFolder(app.Home / "Settings.ini", 1, app.Game.Path());
  TForm1& form = app.Start();
  EXPECT_EQ(form.GameEnv.GameRoot, app.Game.Path());

  // Answers are taken one per question; with a stored folder, the menu item asks whether to forget
  // it instead of opening a browser.
  app.Dialogs.Answers = {false};  // cancelled, and the folder kept
  form.Run(&TForm1::GameFolder1Click);
  EXPECT_EQ(app.Dialogs.Questions.back().text, ForgetGameFolderQuestion(app.Game.Path()));
  EXPECT_EQ(StoredGameFolder(app.Home / "Settings.ini", 1), app.Game.Path());

  app.Dialogs.Answers = {true};
  form.Run(&TForm1::GameFolder1Click);
  EXPECT_EQ(StoredGameFolder(app.Home / "Settings.ini", 1), "");
  EXPECT_EQ(form.GameEnv.GameRoot, "/games/ut2003/");
  // The registry install is found, so forgetting the folder shows no not-found message.
  EXPECT_TRUE(app.Dialogs.Messages.empty());
}

TEST(GameFolder, AnUnwritableSettingsFileIsReportedAndNothingChanges) {
  AppFixture app;
  app.MakeGameFolders();
  app.Registry.InstallUT2003("/games/ut2003");
  TForm1& form = app.Start();
  // Every write fails, so storing the chosen folder fails.
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Write; });
  app.Dialogs.FolderChoices = {app.Game.Path()};
  form.Run(&TForm1::GameFolder1Click);
  ASSERT_EQ(app.Dialogs.Errors.size(), 1u);
  EXPECT_EQ(app.Dialogs.Errors[0], "Unable to write to " + app.Home / "Settings.ini");
  EXPECT_EQ(form.GameEnv.GameRoot, "/games/ut2003/");
}

TEST(GameFolder, StartUpOffersToChooseTheFolderAfterTheNotFoundMessage) {
  AppFixture app;
  app.MakeGameFolders();
  fs::create_directories(app.Home / "empty");
  // offerFolderChoice makes start-up ask whether to choose a folder after the not-found message.
  app.Search.offerFolderChoice = true;
  // Yes, a refused folder, Yes again, the game folder.
  app.Dialogs.Answers = {true, true};
  app.Dialogs.FolderChoices = {app.Home / "empty", app.Game.Path()};
  TForm1& form = app.Start();
  ASSERT_EQ(app.Dialogs.Messages.size(), 2u);
  EXPECT_EQ(app.Dialogs.Messages[0], kNotFound);  // as it stands
  // The refused path is reported with a trailing '/' added.
  EXPECT_EQ(app.Dialogs.Messages[1], RefusedGameFolderMessage(app.Home / "empty/"));
  ASSERT_EQ(app.Dialogs.Questions.size(), 2u);
  EXPECT_EQ(app.Dialogs.Questions[0].text, kChooseGameFolderQuestion);
  EXPECT_EQ(form.GameEnv.MapsFolder, app.Game / "Maps/");
  // A folder taken at start-up is stored for game 1, just as the menu item stores it.
  EXPECT_EQ(StoredGameFolder(app.Home / "Settings.ini", 1), app.Game.Path());

  // No: the program goes on without the game, as before.
  AppFixture declined;
  declined.Search.offerFolderChoice = true;
  TForm1& without = declined.Start();
  EXPECT_EQ(declined.Dialogs.Questions.size(), 1u);
  EXPECT_TRUE(declined.Dialogs.FolderBrowsers.empty());
  EXPECT_EQ(without.GameEnv.GameRoot, "");
}

// At a first start with the game nowhere, the demo game is offered after
// the folder choice; the program starts again on it when taken.
TEST(GameFolder, AFirstStartWithoutTheGameOffersTheDemoGame) {
  // gameInstalled registers the game in the registry, offerDemo enables the demo offer, answers
  // feed the folder question and then the demo question, and asked and wanted are the expected
  // outcomes.
  struct Case {
    const char* name;
    bool gameInstalled, offerDemo;
    std::deque<bool> answers;  // choose the folder?, then start the demo?
    bool asked, wanted;
  };
  // With the game installed no question is asked, so no answers are queued; when the demo is not
  // offered only the folder question is answered.
  const Case cases[] = {
      {"taken", false, true, {false, true}, true, true},
      {"declined", false, true, {false, false}, true, false},
      {"not a first start", false, false, {false}, false, false},
      {"the game is there", true, true, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture app;
    app.MakeGameFolders();
    if (c.gameInstalled) app.Registry.InstallUT2003(app.Game.Path());
    app.Search.offerFolderChoice = true;
    app.Search.offerDemoGame = c.offerDemo;
    app.Dialogs.Answers = c.answers;
    TForm1& form = app.Start();
    // asked holds only if the last question shown was the demo question.
    const bool asked = !app.Dialogs.Questions.empty() && app.Dialogs.Questions.back().text == kStartDemoGameQuestion;
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(form.DemoGameWanted, c.wanted);
    // In no case does declining the folder choice write a settings file.
    EXPECT_FALSE(Exists(app.Home / "Settings.ini"));
  }
}

// No registry install; the search finds a ut2003 folder under a system root, so start-up shows no
// message or question and lists its map.
TEST(GameFolder, ANativeInstallIsSeenAtTheFirstStart) {
  AppFixture app;
  TempDir home, root;
  MakeGameFolder(root / "ut2003");
  WriteFile(root / "ut2003/Maps/DM-Native.ut2", "x");
  app.WriteShippedSettings();
  app.Search.places.home = home.Path();
  app.Search.places.systemRoots = {root.Path()};
  app.Search.offerFolderChoice = true;
  TForm1& form = app.Start();
  EXPECT_TRUE(app.Dialogs.Messages.empty());
  EXPECT_TRUE(app.Dialogs.Questions.empty());
  EXPECT_EQ(form.StringGrid1.Cell(1, 1), "DM-Native.ut2");
}

// A per-user .ut2003/System exists in home, and the fault hook refuses writes to the system-wide
// ut2003 folder (compared with a trailing delimiter). The game root therefore becomes the per-user
// folder, while maps are still listed from the system install.
TEST(GameFolder, AnInstallTheUserMayNotWriteToTakesNewFilesInThePerUserFolder) {
  AppFixture app;
  TempDir home, root;
  MakeGameFolder(root / "ut2003");
  WriteFile(root / "ut2003/Maps/DM-Stock.ut2", "x");
  fs::create_directories(home / ".ut2003/System");
  app.WriteShippedSettings();
  app.Search.places.home = home.Path();
  app.Search.places.systemRoots = {root.Path()};
  files::SetFaultHook([&](files::FileOp op, const std::string& path) {
    return op == files::FileOp::Write && text::IncludeTrailingDelimiter(path) == root / "ut2003/";
  });
  TForm1& form = app.Start();
  EXPECT_EQ(form.GameEnv.GameRoot, home / ".ut2003/");
  EXPECT_EQ(form.StringGrid1.Cell(1, 1), "DM-Stock.ut2");  // the game's own maps are listed
  EXPECT_FALSE(Exists(home / ".ut2003/Maps"));             // looking made nothing

  // The archive holds a map and a texture. Installing it must extract them into the per-user Maps
  // and Textures folders and put nothing under the system install.
  WriteFile(app.Game / "DM-New.zip", zipfixture::MakeZip({{"DM-New.ut2", "map"}, {"New.utx", "textures"}}));
  form.StartInstallRun({app.Game / "DM-New.zip"});
  // The install runs on worker threads, so its files are checked only after they finish.
  app.WaitForWorkers();
  EXPECT_EQ(ReadFile(home / ".ut2003/Maps/DM-New.ut2"), "map");
  EXPECT_EQ(ReadFile(home / ".ut2003/Textures/New.utx"), "textures");
  EXPECT_FALSE(Exists(root / "ut2003/Maps/DM-New.ut2"));
}
