// Every command on the demo game of each of the three games: what differs
// between them comes from the per-game table, so one table of cases drives
// them all.
#include <gtest/gtest.h>

#include "cli/CliRunner.h"
#include "platform/Text.h"

namespace {

struct GameCase {
  int game;
  const char* cliName;
  const char* ext;         // its maps
  const char* package;     // its installer package in the demo
  const char* log;         // its install log
  const char* gameFolder;  // under drive_c
  bool cacheRecordNote;    // the install run ends with the note on cache records
};

const GameCase kCases[] = {
    {0, "ut", ".unr", "DM-Packaged.umod", "UTInstall.log", "UnrealTournament", false},
    {1, "ut2003", ".ut2", "DM-Packaged.ut2mod", "UT2K3Install.log", "UT2003", false},
    {2, "ut2004", ".ut2", "DM-Packaged.ut4mod", "UT2K4Install.log", "UT2004", true},
};

const char* const kNote = "The game lists the new maps after its next start";

}  // namespace

TEST(EveryGame, EachCommandOnTheDemoGame) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cliName);
    DemoFixture demo(c.game);
    const std::string ext = c.ext, maps = demo.Game + "Maps/";
    EXPECT_EQ(demo.Game, text::IncludeTrailingDelimiter(demo.Prefix) + "drive_c/" + c.gameFolder + "/");

    // Looked up in the registry under the game's own key.
    CliResult locate = demo.Run({"locate"});
    EXPECT_EQ(locate.status, 0);
    EXPECT_EQ(locate.out.substr(0, locate.out.find('\n')),
              "*\tregistry\t" + demo.Game + "\tprefix " + text::IncludeTrailingDelimiter(demo.Prefix));

    // Views: only the game's own maps; the game-type tabs.
    CliResult all = demo.Run({"maps"});
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("DM-Antalus" + ext + "\t"), std::string::npos) << all.out;
    EXPECT_EQ(all.out.find(ext == ".unr" ? ".ut2\t" : ".unr\t"), std::string::npos) << all.out;
    CliResult ctf = demo.Run({"maps", "CTF"});
    EXPECT_NE(ctf.out.find("CTF-Maul" + ext), std::string::npos) << ctf.err;
    CliResult ons = demo.Run({"maps", "ONS"});
    EXPECT_EQ(ons.status, 0) << ons.err;
    EXPECT_EQ(ons.out.find("ONS-Torlan") != std::string::npos, c.game == 2) << ons.out;

    // Map details from the game's package version.
    CliResult info = demo.Run({"map-info", "DM-Antalus" + ext});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out.substr(0, info.out.find('\t', info.out.find('\t') + 1)), "DM-Antalus" + ext + "\tAntalus");

    // Installing the game's installer package writes the game's log.
    CliResult tested = demo.Run({"test-archive", demo.Archives + c.package});
    EXPECT_EQ(tested.out, "1\t" + demo.Archives + c.package + "\n");
    CliResult installed = demo.Run({"install", c.package});
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.err.find(kNote) != std::string::npos, c.cacheRecordNote) << installed.err;
    EXPECT_TRUE(Exists(maps + "DM-Packaged" + ext));
    EXPECT_TRUE(Exists(demo.Home + c.log));
    // A mod's own cache record is installed as any file, and logged.
    EXPECT_EQ(Exists(demo.Game + "System/DemoPack.ucl"), c.game == 2);
    CliResult log = demo.Run({"log"});
    EXPECT_NE(log.out.find(std::string(c.package) + "\n\tDM-Packaged" + ext), std::string::npos) << log.out;
    // Corvane writes no cache record of its own for a map.
    EXPECT_FALSE(Exists(demo.Game + "System/DM-Packaged.ucl"));

    // Uninstalling takes every file back, the cache record too.
    CliResult uninstalled = demo.Run({"--yes", "uninstall", "DM-Packaged" + ext});
    EXPECT_EQ(uninstalled.status, 0) << uninstalled.err;
    EXPECT_FALSE(Exists(maps + "DM-Packaged" + ext));
    EXPECT_FALSE(Exists(demo.Game + "System/DemoPack.ucl"));

    // A map not in the standard form is renamed with the game's extension.
    EXPECT_EQ(demo.Run({"rename", "ctf_face" + ext}).status, 0);
    EXPECT_TRUE(Exists(maps + "CTF-Face" + ext));

    // The Cache: a download is converted into a map of the game.
    CliResult converted = demo.Run({"--yes", "cache", "convert", "1F3B7C2D9A0E4B5C8D7E6F5A4B3C2D1E"});
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_TRUE(Exists(maps + "DM-Downloaded" + ext));
  }
}

TEST(EveryGame, ChosenByNameOnTheCommandLineAndInTheSettings) {
  DemoFixture demo(1);
  CliResult chosen = demo.Run({"settings", "Game=ut2004"});
  EXPECT_EQ(chosen.status, 1);  // not installed in this demo: said, and chosen all the same
  EXPECT_NE(chosen.err.find("Can't find Unreal Tournament 2004 installed on your system."), std::string::npos)
      << chosen.err;
  EXPECT_NE(demo.Run({"settings"}).out.find("Game=2"), std::string::npos);
  EXPECT_EQ(demo.Run({"settings", "Game=ut2003"}).status, 0);

  CliResult wrong = demo.Run({"--game", "ut2005", "maps"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("--game takes ut|ut2003|ut2004, not ut2005"), std::string::npos) << wrong.err;
  EXPECT_EQ(demo.Run({"settings", "Game=7"}).status, 2);

  // --game for one run: the demo of Unreal Tournament 2003 has no other game.
  CliResult other = demo.Run({"--game", "ut2004", "locate"});
  EXPECT_EQ(other.out.find("*\t"), std::string::npos) << other.out;

  TempDir dir;
  CliResult made = RunCli({"--game", "ut2004", "make-demo", dir / "d"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(Exists(dir / "d/wine/drive_c/UT2004/Maps/ONS-Torlan.ut2"));
  EXPECT_EQ(RunCli({"--game", "quake", "make-demo", dir / "e"}).status, 2);
}
