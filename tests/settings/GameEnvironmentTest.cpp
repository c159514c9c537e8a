#include <gtest/gtest.h>

#include "settings/GameEnvironment.h"
#include "settings/GameLookup.h"
#include "support/TestEnv.h"

TEST(LocateGame, FoundGameSetsTheThreeFolders) {
  ScriptedDialogs dialogs;
  FakeRegistry reg;
  reg.InstallUT2003("/games/ut2003");
  reg.InstallUT("/games/ut/");
  GameEnvironment env;
  EXPECT_TRUE(LocateGame(reg, dialogs, 1, LocateMessage::Startup, env));
  EXPECT_EQ(env.GameRoot, "/games/ut2003/");
  EXPECT_EQ(env.MapsFolder, "/games/ut2003/Maps/");
  EXPECT_EQ(env.CacheFolder, "/games/ut2003/Cache/");
  EXPECT_TRUE(LocateGame(reg, dialogs, 0, LocateMessage::Startup, env));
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
  };
  for (const auto& c : cases) {
    ScriptedDialogs dialogs;
    FakeRegistry reg;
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
  reg.Keys[GameRegistryKey(1)] = std::nullopt;
  GameEnvironment env;
  EXPECT_TRUE(LocateGame(reg, dialogs, 1, LocateMessage::Startup, env));
  EXPECT_EQ(env.GameRoot, "/");
  EXPECT_EQ(env.MapsFolder, "/Maps/");
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST(GameEnvironment, PerGameNames) {
  EXPECT_EQ(MapExtension(0), ".unr");
  EXPECT_EQ(MapExtension(-1), ".ut2");
  EXPECT_EQ(InstallLogName(0), "UTInstall.log");
  EXPECT_EQ(InstallLogName(2), "UT2K3Install.log");
  EXPECT_EQ(StartupCaption(0), "Corvane v1.4.1 - Unreal Tournament");
  EXPECT_EQ(DialogCaption(kGameEntries[1]), "Corvane v1.4.1 - UnrealTournament 2003");
}
