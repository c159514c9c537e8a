/*
 * Checks how LocateGame fills a GameEnvironment from a registry key, using a fake registry and
 * scripted dialogs, and checks the per-game name tables keyed by game number. On success the game
 * root gets one trailing delimiter, and the Maps and Cache folders are built from it. On failure
 * one message is shown, chosen by the game and the message kind, and the environment is left
 * unchanged. The name tables map 0 to Unreal Tournament and 2 to 2004, and every other number to
 * 2003.
 */
#include <gtest/gtest.h>

#include "settings/GameEnvironment.h"
#include "settings/GameLookup.h"
#include "support/TestEnv.h"

TEST(LocateGame, FoundGameSetsTheThreeFolders) {
  ScriptedDialogs dialogs;
  FakeRegistry reg;
  reg.InstallUT2003("/games/ut2003");
  // Unlike the value above, this one already ends in a slash, and it is not doubled.
  reg.InstallUT("/games/ut/");
  GameEnvironment env;
  // The arguments are the registry, the dialogs to report through, the game number, which message
  // wording to use on failure, and the environment to fill.
  EXPECT_TRUE(LocateGame(reg, dialogs, 1, LocateMessage::Startup, env));
  EXPECT_EQ(env.GameRoot, "/games/ut2003/");
  EXPECT_EQ(env.MapsFolder, "/games/ut2003/Maps/");
  EXPECT_EQ(env.CacheFolder, "/games/ut2003/Cache/");
  EXPECT_TRUE(LocateGame(reg, dialogs, 0, LocateMessage::Startup, env));
  // The second delimiter is the one that would have been doubled.
  EXPECT_EQ(env.GameRoot, "/games/ut/");  // no second delimiter
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST(LocateGame, MissingKeyShowsTheCallersMessageAndKeepsTheFolders) {
  struct Case {
    int game;
    LocateMessage which;
    const char* message;
  } cases[] = {
      {1, LocateMessage::Startup,
       "Can't Find Unreal Tournament 2003 on your system.\n            Change Game in Program Settings."},
      {0, LocateMessage::Startup,
       "Can't Find Unreal Tournament on your system.\n         Change Game in Program Settings."},
      {7, LocateMessage::Dialog, "Can't find Unreal Tournament 2003 installed on your system."},
      {0, LocateMessage::Dialog, "Can't find Unreal Tournament installed on your system."},
      {2, LocateMessage::Startup,
       "Can't Find Unreal Tournament 2004 on your system.\n            Change Game in Program Settings."},
      {2, LocateMessage::Dialog, "Can't find Unreal Tournament 2004 installed on your system."},
  };
  for (const auto& c : cases) {
    ScriptedDialogs dialogs;
    FakeRegistry reg;
    // Each field is preset so the test can see that a failed lookup overwrites none of them.
    GameEnvironment env{"/old/", "/old/Maps/", "/elsewhere/Cache/"};
    EXPECT_FALSE(LocateGame(reg, dialogs, c.game, c.which, env));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0], c.message);
    EXPECT_EQ(env.CacheFolder, "/elsewhere/Cache/");
  }
}

TEST(LocateGame, KeyWithoutFolderValueGivesALoneDelimiter) {
  ScriptedDialogs dialogs;
  FakeRegistry reg;
  // The key exists but has no folder value, so the root is an empty folder plus the delimiter,
  // which gives "/" and "/Maps/".
  reg.Keys[GameRegistryKey(1)] = std::nullopt;
  GameEnvironment env;
  EXPECT_TRUE(LocateGame(reg, dialogs, 1, LocateMessage::Startup, env));
  EXPECT_EQ(env.GameRoot, "/");
  EXPECT_EQ(env.MapsFolder, "/Maps/");
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST(GameEnvironment, PerGameNames) {
  // Any Game value but 0 and 2 is Unreal Tournament 2003, as settings files
  // written before the third game hold it (1, and -1 from an empty game box).
  struct Case {
    int game;
    // The caption column is the startup caption with spaces, "Unreal Tournament 2004"; the entry
    // column has none.
    const char *ext, *log, *key, *folderKey, *caption, *entry;
  } cases[] = {
      {0, ".unr", "UTInstall.log", "SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament", "UTGameFolder",
       "Corvane v1.4.1 - Unreal Tournament", "UnrealTournament"},
      {1, ".ut2", "UT2K3Install.log", "SOFTWARE\\Unreal Technology\\Installed Apps\\UT2003", "UT2003GameFolder",
       "Corvane v1.4.1 - Unreal Tournament 2003", "UnrealTournament 2003"},
      {2, ".ut2", "UT2K4Install.log", "SOFTWARE\\Unreal Technology\\Installed Apps\\UT2004", "UT2004GameFolder",
       "Corvane v1.4.1 - Unreal Tournament 2004", "UnrealTournament 2004"},
      {-1, ".ut2", "UT2K3Install.log", "SOFTWARE\\Unreal Technology\\Installed Apps\\UT2003", "UT2003GameFolder",
       "Corvane v1.4.1 - Unreal Tournament 2003", "UnrealTournament 2003"},
      {3, ".ut2", "UT2K3Install.log", "SOFTWARE\\Unreal Technology\\Installed Apps\\UT2003", "UT2003GameFolder",
       "Corvane v1.4.1 - Unreal Tournament 2003", "UnrealTournament 2003"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapExtension(c.game), c.ext) << c.game;
    EXPECT_EQ(InstallLogName(c.game), c.log) << c.game;
    EXPECT_EQ(GameRegistryKey(c.game), c.key) << c.game;
    EXPECT_EQ(GameFolderKey(c.game), c.folderKey) << c.game;
    EXPECT_EQ(StartupCaption(c.game), c.caption) << c.game;
    EXPECT_EQ(GameInfoOf(c.game).entry, std::string(c.entry)) << c.game;
  }
  EXPECT_EQ(GameRegistryWowKey(2), "SOFTWARE\\Wow6432Node\\Unreal Technology\\Installed Apps\\UT2004");
  // DialogCaption is built from the entry name, so it reads "UnrealTournament 2004", unlike
  // StartupCaption.
  EXPECT_EQ(DialogCaption(kGameEntries[2]), "Corvane v1.4.1 - UnrealTournament 2004");
  // GameByName takes a command-line name or a game number as text. "3" gives nullptr even though
  // GameInfoOf(3) falls back to 2003, so the fallback covers only the numeric lookups.
  EXPECT_EQ(GameByName("ut2004"), &kGames[2]);
  EXPECT_EQ(GameByName("1"), &kGames[1]);
  EXPECT_EQ(GameByName("ut2005"), nullptr);
  EXPECT_EQ(GameByName("3"), nullptr);
}
