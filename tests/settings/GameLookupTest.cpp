/*
 * Checks FindGame, which gathers candidate folders for one game from several sources and marks the
 * first usable one as in use, and LocateGame, which wraps that search with dialog messages.
 * FakeMachine stands for a computer: a temporary home, one system root, a program folder whose
 * Settings.ini holds stored folders, and a fake registry for the prefix in use. Lookup() joins
 * these into a GameLookup. The tests cover each layout, the full order of sources, the per-user
 * folders of native ports, input that must be passed over, and the rule that looking changes
 * nothing on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "settings/GameEnvironment.h"
#include "settings/GameLookup.h"
#include "support/FakeHome.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Clears the fault hook even when an ASSERT leaves the test early.
struct HookReset {
  ~HookReset() { files::SetFaultHook({}); }
};

// A fake machine: a home folder, one system root, and the prefix in use.
struct FakeMachine {
  // Nothing is written into program unless a test stores a folder. The last test relies on this.
  TempDir home, root, program;
  // Declared after home, so home is already built when h is set from it.
  std::string h = home.Path();
  FakeRegistry primary;
  // The result points at primary, so it must not outlive this machine.
  GameLookup Lookup() const {
    GameLookup lookup;
    lookup.registry = &primary;
    lookup.places.home = home.Path();
    lookup.places.systemRoots = {root.Path()};
    lookup.settingsPath = program / "Settings.ini";
    return lookup;
  }
};

// Turns the candidates into (source text, folder) pairs, so the whole order can be compared in one
// check.
std::vector<std::pair<std::string, std::string>> SourcesAndFolders(const GameSearchResult& r) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& c : r.candidates) out.push_back({SourceText(c), c.folder});
  return out;
}

}  // namespace

// Each case builds one layout and returns the folder it expects as the game root, with a trailing
// slash. The loop then checks the source, the root and the Maps folder, and that the other games
// are not found in that layout.
TEST(FindGame, EachLayoutIsFoundWithItsSource) {
  struct Case {
    const char* name;
    int game;
    std::function<std::string(FakeMachine&)> make;  // returns the game folder
    const char* source;
  } cases[] = {
      {"64-bit prefix in use", 1,
       [](FakeMachine& m) {
         // No folder is made on disk here, yet the case still expects this registry value to be in
         // use.
         m.primary.Keys[GameRegistryWowKey(1)] = m.h + "wine64/drive_c/UT2003";
         return m.h + "wine64/drive_c/UT2003/";
       },
       "Wow6432Node registry"},
      {"Lutris games folder", 1,
       [](FakeMachine& m) { return MakePrefixWithGame(m.h + "Games/ut2003", GameRegistryKey(1), "UT2003"); },
       "Lutris prefix registry"},
      {"Lutris prefix line, 64-bit", 0,
       [](FakeMachine& m) {
         // The prefix lies outside ~/Games and is reached only through the yml prefix line.
         WriteFile(m.h + ".config/lutris/games/ut.yml", "game:\n  prefix: " + m.h + "pfx/ut\n");
         return MakePrefixWithGame(m.h + "pfx/ut", GameRegistryWowKey(0), "UnrealTournament");
       },
       "Lutris prefix Wow6432Node registry"},
      {"Bottles", 0,
       [](FakeMachine& m) {
         return MakePrefixWithGame(m.h + ".local/share/bottles/bottles/UT", GameRegistryKey(0), "UT");
       },
       "Bottles prefix registry"},
      {"PlayOnLinux", 1,
       [](FakeMachine& m) {
         return MakePrefixWithGame(m.h + ".PlayOnLinux/wineprefix/UT2003", GameRegistryKey(1), "UT2003");
       },
       "PlayOnLinux prefix registry"},
      {"key written in capitals", 1,
       [](FakeMachine& m) {
         // The key is stored in capitals and must still match.
         return MakePrefixWithGame(m.h + ".PlayOnLinux/wineprefix/UT", text::AsciiUpper(GameRegistryKey(1)), "UT");
       },
       "PlayOnLinux prefix registry"},
      {"Proton", 0,
       [](FakeMachine& m) {
         return MakePrefixWithGame(m.h + ".local/share/Steam/steamapps/compatdata/13240/pfx", GameRegistryKey(0),
                                   "UnrealTournament");
       },
       "Steam Proton prefix registry"},
      {"native UT2003 in a system root", 1,
       [](FakeMachine& m) {
         // A plain game folder with no registry key counts as a native install.
         MakeGameFolder(m.root / "ut2003");
         return m.root / "ut2003/";
       },
       "native install"},
      {"native UT2003 in the home folder", 1,
       [](FakeMachine& m) {
         MakeGameFolder(m.h + "ut2003");
         return m.h + "ut2003/";
       },
       "native install"},
      {"native UT", 0,
       [](FakeMachine& m) {
         MakeGameFolder(m.root / "ut");
         return m.root / "ut/";
       },
       "native install"},
      {"UT2004, 64-bit Bottles prefix", 2,
       [](FakeMachine& m) {
         return MakePrefixWithGame(m.h + ".local/share/bottles/bottles/UT2004", GameRegistryWowKey(2), "UT2004");
       },
       "Bottles prefix Wow6432Node registry"},
      {"UT2004 in the prefix in use", 2,
       [](FakeMachine& m) {
         m.primary.Keys[GameRegistryKey(2)] = m.h + "wine/drive_c/UT2004";
         MakeGameFolder(m.h + "wine/drive_c/UT2004");
         return m.h + "wine/drive_c/UT2004/";
       },
       "registry"},
      {"native UT2004 in a system root", 2,
       [](FakeMachine& m) {
         MakeGameFolder(m.root / "ut2004");
         return m.root / "ut2004/";
       },
       "native install"},
      {"UT2004 of the community installer", 2,
       [](FakeMachine& m) {
         // The per-user data path is also searched as a native install place for UT2004.
         MakeGameFolder(m.h + ".local/share/OldUnreal/UT2004");
         return m.h + ".local/share/OldUnreal/UT2004/";
       },
       "native install"},
      {"native UT2004 in the home folder", 2,
       [](FakeMachine& m) {
         MakeGameFolder(m.h + "ut2004");
         return m.h + "ut2004/";
       },
       "native install"},
      {"UT2004 in Steam's own library, not yet started", 2,
       [](FakeMachine& m) {
         const std::string steam = m.h + ".local/share/Steam/steamapps/common/";
         MakeGameFolder(steam + "Unreal Tournament 2004");
         // The game is in the common folder but no Proton prefix exists yet.
         WriteFile(steam + "Unreal Tournament 2004/System/UT2004.exe", "MZ");
         // Another game of the library, with folders of the same names.
         MakeGameFolder(steam + "Another Game");
         return steam + "Unreal Tournament 2004/";
       },
       "Steam library"},
      {"UT in a Steam library of libraryfolders.vdf", 0,
       [](FakeMachine& m) {
         // The second library is known only through libraryfolders.vdf.
         WriteFile(m.h + ".steam/steam/steamapps/libraryfolders.vdf",
                   "\"libraryfolders\"\n{\n \"1\"\n {\n  \"path\" \"" + m.h + "disk2/SteamLibrary\"\n }\n}\n");
         const std::string game = m.h + "disk2/SteamLibrary/steamapps/common/Unreal Tournament/";
         MakeGameFolder(game);
         WriteFile(game + "System/UnrealTournament.ini", "[URL]\n");
         return game;
       },
       "Steam library"},
      {"stored folder", 1,
       [](FakeMachine& m) {
         MakeGameFolder(m.h + "my/UT2003");
         // The folder is stored in Settings.ini, so its source reads "setting".
         StoreGameFolder(m.program / "Settings.ini", 1, m.h + "my/UT2003");
         return m.h + "my/UT2003/";
       },
       "setting"},
  };
  for (const auto& c : cases) {
    FakeMachine m;
    std::string folder = c.make(m);
    GameSearchResult r = FindGame(m.Lookup(), c.game);
    // ASSERT stops the case before the next line can index candidates with a negative inUse.
    ASSERT_GE(r.inUse, 0) << c.name;
    EXPECT_EQ(SourceText(r.candidates[r.inUse]), c.source) << c.name;
    EXPECT_EQ(r.env.GameRoot, folder) << c.name;
    EXPECT_EQ(r.env.MapsFolder, folder + "Maps/") << c.name;
    // The other games are not found in the same layout.
    for (const GameInfo& other : kGames) {
      if (other.game == c.game) continue;
      // A negative inUse means no candidate was usable.
      EXPECT_LT(FindGame(m.Lookup(), other.game).inUse, 0) << c.name << other.cliName;
    }
  }
}

// With the third argument true, every source is listed instead of stopping at the first usable
// one. The order is the run folder, the setting, the registry and Wow6432Node keys, Lutris,
// Bottles, PlayOnLinux, Proton, native installs in system roots and then home, and last the
// per-user folder.
TEST(FindGame, EverySourceListedInOrderAndTheFirstWins) {
  FakeMachine m;
  const std::string h = m.h;
  MakeGameFolder(h + "chosen");
  StoreGameFolder(m.program / "Settings.ini", 1, h + "chosen");
  m.primary.InstallUT2003(h + "wine/drive_c/UT2003");
  m.primary.Keys[GameRegistryWowKey(1)] = h + "wine/drive_c/UT2003-64";
  std::string lutris = MakePrefixWithGame(h + "Games/ut2003", GameRegistryKey(1), "UT2003");
  std::string bottles = MakePrefixWithGame(h + ".local/share/bottles/bottles/b", GameRegistryWowKey(1), "UT2003");
  std::string pol = MakePrefixWithGame(h + ".PlayOnLinux/wineprefix/p", GameRegistryKey(1), "UT2003");
  std::string proton = MakePrefixWithGame(h + ".steam/steam/steamapps/compatdata/1/pfx", GameRegistryKey(1), "UT");
  MakeGameFolder(m.root / "ut2003");
  MakeGameFolder(h + "ut2003");
  // An existing ~/.ut2003/Cache is enough to list the per-user folder.
  fs::create_directories(h + ".ut2003/Cache");

  GameLookup lookup = m.Lookup();
  lookup.oneRunFolder = h + "chosen";
  GameSearchResult all = FindGame(lookup, 1, true);
  std::vector<std::pair<std::string, std::string>> expected = {
      {"--game-folder", h + "chosen/"},         {"setting", h + "chosen/"},
      {"registry", h + "wine/drive_c/UT2003/"}, {"Wow6432Node registry", h + "wine/drive_c/UT2003-64/"},
      {"Lutris prefix registry", lutris},       {"Bottles prefix Wow6432Node registry", bottles},
      {"PlayOnLinux prefix registry", pol},     {"Steam Proton prefix registry", proton},
      {"native install", m.root / "ut2003/"},   {"native install", h + "ut2003/"},
      {"per-user folder", h + ".ut2003/"},
  };
  EXPECT_EQ(SourcesAndFolders(all), expected);
  EXPECT_EQ(all.inUse, 0);

  // Without the earlier sources, each later one wins in turn; the search
  // stops at the winner.
  lookup.oneRunFolder.clear();
  // Without the flag the search stops at the setting, yet the per-user folder is still listed,
  // which gives 2 candidates.
  GameSearchResult first = FindGame(lookup, 1);
  EXPECT_EQ(first.inUse, 0);
  EXPECT_EQ(first.candidates.size(), 2u);  // the setting, and the per-user folder
  // From here each step removes the current winner, and the next source in order must take over.
  ClearStoredGameFolder(m.program / "Settings.ini", 1);
  EXPECT_EQ(SourceText(FindGame(lookup, 1).candidates[0]), "registry");
  m.primary.Keys.erase(GameRegistryKey(1));
  EXPECT_EQ(FindGame(lookup, 1).env.GameRoot, h + "wine/drive_c/UT2003-64/");
  m.primary.Keys.clear();
  EXPECT_EQ(FindGame(lookup, 1).env.GameRoot, lutris);
  fs::remove_all(h + "Games");
  EXPECT_EQ(FindGame(lookup, 1).env.GameRoot, bottles);
  fs::remove_all(h + ".local/share/bottles");
  EXPECT_EQ(FindGame(lookup, 1).env.GameRoot, pol);
  fs::remove_all(h + ".PlayOnLinux");
  EXPECT_EQ(FindGame(lookup, 1).env.GameRoot, proton);
  fs::remove_all(h + ".steam");
  GameSearchResult native = FindGame(lookup, 1);
  EXPECT_EQ(native.env.GameRoot, m.root / "ut2003/");
  // The cache comes from ~/.ut2003 while the root stays in the system install.
  EXPECT_EQ(native.env.CacheFolder, h + ".ut2003/Cache/");  // the native port downloads per user
  EXPECT_TRUE(native.userFolderUsed);
}

TEST(FindGame, NativePortsUseThePerUserFolder) {
  HookReset reset;
  FakeMachine m;
  // Only a Cache folder is made inside the install.
  MakeGameFolder(m.root / "ut2003", {"Cache"});
  // No per-user folder yet: everything stays in the install.
  GameSearchResult plain = FindGame(m.Lookup(), 1);
  EXPECT_EQ(plain.env.CacheFolder, m.root / "ut2003/Cache/");
  EXPECT_FALSE(plain.userFolderUsed);

  fs::create_directories(m.h + ".ut2003/Cache");
  WriteFile(m.h + ".ut2003/Cache/cache.ini", "[Cache]\n");
  // A failing write to the install folder stands for an install the user cannot write to.
  files::SetFaultHook([&](files::FileOp op, const std::string& path) {
    return op == files::FileOp::Write && path == m.root / "ut2003/";
  });
  GameSearchResult locked = FindGame(m.Lookup(), 1);
  // When the install cannot be written, the root moves to the per-user folder while maps are still
  // read from the install.
  EXPECT_EQ(locked.env.GameRoot, m.h + ".ut2003/");           // installs and conversions go here
  EXPECT_EQ(locked.env.MapsFolder, m.root / "ut2003/Maps/");  // the game's own maps are listed
  EXPECT_EQ(locked.env.CacheFolder, m.h + ".ut2003/Cache/");

  // Unreal Tournament: ~/.loki/ut, or ~/.utpg of the newer builds first.
  MakeGameFolder(m.root / "ut");
  fs::create_directories(m.h + ".loki/ut/Cache");
  EXPECT_EQ(FindGame(m.Lookup(), 0).env.CacheFolder, m.h + ".loki/ut/Cache/");
  fs::create_directories(m.h + ".utpg/Cache");
  // Once both exist, ~/.utpg wins over ~/.loki/ut.
  EXPECT_EQ(FindGame(m.Lookup(), 0).env.CacheFolder, m.h + ".utpg/Cache/");

  // Unreal Tournament 2004: ~/.ut2004, which holds its own System/UT2004.ini.
  MakeGameFolder(m.root / "ut2004");
  WriteFile(m.h + ".ut2004/System/UT2004.ini", "[URL]\nMapExt=ut2\n");
  fs::create_directories(m.h + ".ut2004/Cache");
  // With the full listing, UT2004 gives exactly the native install and then its per-user folder.
  GameSearchResult third = FindGame(m.Lookup(), 2, true);
  EXPECT_EQ(third.env.CacheFolder, m.h + ".ut2004/Cache/");
  ASSERT_EQ(third.candidates.size(), 2u);
  EXPECT_EQ(SourceText(third.candidates[1]), "per-user folder");
  EXPECT_EQ(third.candidates[1].folder, m.h + ".ut2004/");
}

// Each case spoils one source, and a valid native UT2003 in the system root must still win. The
// problems of all candidates are joined, so a spoiled source that yields no candidate adds
// nothing, and one that is listed adds its problem text.
TEST(FindGame, BadInputIsPassedOverAndTheSearchGoesOn) {
  HookReset reset;
  struct Case {
    const char* name;
    std::function<void(FakeMachine&)> spoil;
    const char* problem;  // of a listed candidate, or "" when none is listed
  } cases[] = {
      {"truncated system.reg",
       [](FakeMachine& m) {
         std::string reg = SystemReg({{GameRegistryKey(1), "C:\\UT2003"}});
         // Cutting 9 characters past "Installed Apps" keeps only "Installed", so the file ends
         // inside the key header.
         WriteFile(m.h + "Games/a/system.reg", reg.substr(0, reg.find("Installed Apps") + 9));
       },
       ""},
      {"drive without a mapping",
       [](FakeMachine& m) {
         // Only drive_c exists, so a D: path cannot be mapped into the prefix.
         WriteFile(m.h + "Games/a/system.reg", SystemReg({{GameRegistryKey(1), "D:\\UT2003"}}));
         fs::create_directories(m.h + "Games/a/drive_c");
       },
       "drive not mapped in the prefix"},
      {"key without a folder in a front-end prefix",
       [](FakeMachine& m) {
         // In a front-end prefix a key with no Folder value is reported as a problem, while in the
         // prefix in use it gives a lone delimiter.
         WriteFile(m.h + "Games/a/system.reg",
                   "WINE REGISTRY Version 2\n[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2003] 1\n");
       },
       "no Folder value"},
      {"malformed Lutris and Steam files",
       [](FakeMachine& m) {
         WriteFile(m.h + ".config/lutris/games/x.yml", "prefix: [\n\"\0\"\0\n");
         WriteFile(m.h + ".local/share/Steam/steamapps/libraryfolders.vdf", "\"path\" \"/nowhere");
       },
       ""},
      {"registry naming a folder without System/",
       [](FakeMachine& m) {
         WriteFile(m.h + "Games/a/system.reg", SystemReg({{GameRegistryKey(1), "C:\\UT2003"}}));
         // The folder holds Maps but no System, so it is rejected.
         fs::create_directories(m.h + "Games/a/drive_c/UT2003/Maps");
       },
       "holds no System/ folder"},
      {"dangling links",
       [](FakeMachine& m) {
         fs::create_directories(m.h + "Games");
         fs::create_symlink(m.h + "gone", m.h + "Games/a");
         fs::create_symlink(m.h + "gone", m.h + "ut2003");
       },
       ""},
      {"unreadable folders",
       [](FakeMachine& m) {
         MakePrefixWithGame(m.h + "Games/a", GameRegistryKey(1), "UT2003");
         MakePrefixWithGame(m.h + ".PlayOnLinux/wineprefix/b", GameRegistryKey(1), "UT2003");
         // Both the Lutris and the PlayOnLinux folders become unlistable.
         files::SetFaultHook([](files::FileOp op, const std::string& path) {
           return op == files::FileOp::List &&
                  (path.find("/Games") != std::string::npos || path.find("wineprefix") != std::string::npos);
         });
       },
       ""},
  };
  for (const auto& c : cases) {
    FakeMachine m;
    c.spoil(m);
    MakeGameFolder(m.root / "ut2003");
    GameSearchResult r = FindGame(m.Lookup(), 1, true);
    // The hook is cleared straight after the search, so the next case's setup runs without it.
    files::SetFaultHook({});
    ASSERT_GE(r.inUse, 0) << c.name;
    EXPECT_EQ(r.env.GameRoot, m.root / "ut2003/") << c.name;
    std::string problems;
    for (const auto& cand : r.candidates) problems += cand.problem;
    EXPECT_EQ(problems, c.problem) << c.name;
  }
}

// Both trees are snapshotted before and after FindGame and LocateGame run for games 0 and 1.
// Neither tree may change, and Settings.ini may not be created.
TEST(FindGame, LookingCreatesAndWritesNothing) {
  FakeMachine m;
  MakePrefixWithGame(m.h + "Games/a", GameRegistryKey(1), "UT2003");
  WriteFile(m.h + ".config/lutris/games/a.yml", "game:\n  prefix: " + m.h + "Games/a\n");
  MakePrefixWithGame(m.h + ".steam/steam/steamapps/compatdata/5/pfx", GameRegistryWowKey(0), "UT");
  MakeGameFolder(m.root / "ut");
  fs::create_directories(m.h + ".loki/ut/Cache");
  auto before = TreeSnapshot(m.h), rootBefore = TreeSnapshot(m.root.Path());
  for (int game : {0, 1}) {
    FindGame(m.Lookup(), game, true);
    ScriptedDialogs dialogs;
    GameEnvironment env;
    LocateGame(m.Lookup(), dialogs, game, LocateMessage::Startup, env);
  }
  EXPECT_EQ(TreeSnapshot(m.h), before);
  EXPECT_EQ(TreeSnapshot(m.root.Path()), rootBefore);
  EXPECT_FALSE(Exists(m.program / "Settings.ini"));
}

// The stored folder is made and then deleted, so it is gone when the lookup starts.
TEST(LocateGame, AStoredFolderThatIsGoneIsReportedAndTheLookupRuns) {
  FakeMachine m;
  MakeGameFolder(m.h + "old");
  StoreGameFolder(m.program / "Settings.ini", 1, m.h + "old");
  fs::remove_all(m.h + "old");
  m.primary.InstallUT2003("/games/ut2003");
  ScriptedDialogs dialogs;
  GameEnvironment env;
  // The gone folder is reported, and the lookup still goes on to the registry and finds the game
  // there.
  EXPECT_TRUE(LocateGame(m.Lookup(), dialogs, 1, LocateMessage::Startup, env));
  EXPECT_EQ(env.GameRoot, "/games/ut2003/");
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0], StoredFolderGoneMessage(m.h + "old/"));
  // The stored key stays: looking writes nothing.
  EXPECT_EQ(StoredGameFolder(m.program / "Settings.ini", 1), m.h + "old/");

  m.primary.Keys.clear();
  dialogs.Messages.clear();
  GameLookup lookup = m.Lookup();
  // The messages come in the order the sources are tried: first the refused run folder, then the
  // gone stored folder, then the game not found.
  lookup.oneRunFolder = m.h;  // a folder given for the run that holds no game
  EXPECT_FALSE(LocateGame(lookup, dialogs, 1, LocateMessage::Startup, env));
  EXPECT_EQ(dialogs.Messages,
            (std::vector<std::string>{RefusedGameFolderMessage(m.h), StoredFolderGoneMessage(m.h + "old/"),
                                      GameNotFoundMessage(1, LocateMessage::Startup)}));
}
