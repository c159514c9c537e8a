#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "cli/CliRunner.h"
#include "platform/Text.h"

TEST(Cli, HelpNamesEveryCommandAndUsageErrorsExitWithTwo) {
  CliResult help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* c :
       {"maps",           "list",         "archives", "cache",     "log",      "zip-info",  "test-archive",
        "delete-map",     "uninstall",    "rename",   "rename-to", "find-map", "save-list", "install",
        "delete-archive", "find-archive", "settings", "types",     "locate",   "make-demo"})
    EXPECT_NE(help.out.find(std::string("\n  ") + c), std::string::npos) << c;
  EXPECT_EQ(RunCli({"maps", "--help"}).status, 0);
  CliResult version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("corvane-cli ") + CORVANE_VERSION + "\n");

  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command frobnicate"},
      {{"--game", "quake", "maps"}, "--game takes ut or ut2003"},
      {{"--bogus", "maps"}, "unknown option --bogus"},
      {{"rename-to", "only-one"}, "usage: rename-to MAP NEWNAME"},
  };
  for (const auto& c : cases) {
    CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(Cli, DemoGameIsFoundAndItsArchivesTested) {
  DemoFixture demo;
  CliResult locate = demo.Run({"locate"});
  EXPECT_EQ(locate.status, 0);
  EXPECT_NE(locate.out.find("MapsFolder\t" + demo.Game + "Maps/"), std::string::npos) << locate.out;
  EXPECT_EQ(locate.out.substr(0, locate.out.find('\n')),
            "*\tregistry\t" + demo.Game + "\tprefix " + text::IncludeTrailingDelimiter(demo.Prefix));

  CliResult tested = demo.Run({"test-archive", demo.Archives + "DM-Plain.zip", demo.Archives + "AS-SelfExtract.exe",
                               demo.Archives + "DM-Packaged.ut2mod", demo.Archives + "NotAnArchive.zip"});
  EXPECT_EQ(tested.status, 1);  // one file is no archive
  EXPECT_EQ(tested.out, "1\t" + demo.Archives + "DM-Plain.zip\n1\t" + demo.Archives + "AS-SelfExtract.exe\n1\t" +
                            demo.Archives + "DM-Packaged.ut2mod\n0\t" + demo.Archives + "NotAnArchive.zip\n");
}

TEST(Cli, TheOtherCommandsOnTheDemoGame) {
  DemoFixture demo;
  const std::string maps = demo.Game + "Maps/";

  CliResult archives = demo.Run({"archives"});
  EXPECT_EQ(archives.status, 0);
  // The text file is not listed; the installer package and the 7-Zip archive are.
  EXPECT_EQ(archives.err, "Archives View.\n6 Archives Found.\n");

  CliResult one = demo.Run({"install", "DM-Plain.zip"});
  EXPECT_EQ(one.status, 0);
  // Named, so listed untested. Standard error is no terminal here: the
  // counts come as a plain line, with no progress line redrawn by \r.
  EXPECT_EQ(one.err, "Installing Finnished.\n7 Archives Found.\n3 files placed, 0 kept, 0 not placed.\n");
  EXPECT_TRUE(Exists(demo.Game + "Textures/PlainTex.utx"));
  CliResult uninstalled = demo.Run({"--yes", "uninstall", "DM-Plain.ut2"});
  EXPECT_EQ(uninstalled.status, 0);
  EXPECT_NE(uninstalled.err.find("DM-Plain.ut2 Uninstalled."), std::string::npos);
  EXPECT_FALSE(Exists(maps + "DM-Plain.ut2"));
  EXPECT_FALSE(Exists(demo.Game + "Textures/PlainTex.utx"));

  EXPECT_EQ(demo.Run({"rename", "ctf_face.ut2"}).status, 0);
  EXPECT_TRUE(Exists(maps + "CTF-Face.ut2"));
  EXPECT_EQ(demo.Run({"rename-to", "CTF-Face.ut2", "CTF-Facing.ut2"}).status, 0);
  EXPECT_TRUE(Exists(maps + "CTF-Facing.ut2"));
  CliResult refused = demo.Run({"rename-to", "CTF-Facing.ut2", "../Facing.ut2"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(Exists(maps + "CTF-Facing.ut2"));
  EXPECT_EQ(demo.Run({"rename", "NoSuchMap.ut2"}).status, 2);

  CliResult found = demo.Run({"find-archive", "zip"});
  EXPECT_EQ(found.status, 0);
  EXPECT_NE(found.out.find("DM-Plain.zip\t"), std::string::npos);

  const std::string cache = demo.Game + "Cache/";
  CliResult edited = demo.Run({"cache", "edit", "A0B1C2D3E4F5061728394A5B6C7D8E9F", "--real-name", "Renamed.utx"});
  EXPECT_EQ(edited.status, 0);
  EXPECT_NE(ReadFile(cache + "Cache.ini").find("A0B1C2D3E4F5061728394A5B6C7D8E9F=Renamed.utx"), std::string::npos);
  CliResult declined = demo.Run({"cache", "delete", "--all"});
  EXPECT_EQ(declined.status, 1);
  EXPECT_NE(declined.err.find("Delete Canceled."), std::string::npos);
  EXPECT_EQ(demo.Run({"--yes", "cache", "delete", "1F3B7C2D9A0E4B5C8D7E6F5A4B3C2D1E"}).status, 0);
  EXPECT_FALSE(Exists(cache + "1F3B7C2D9A0E4B5C8D7E6F5A4B3C2D1E.uxx"));
  CliResult none = demo.Run({"cache", "remove-converted"});
  EXPECT_EQ(none.err, "0 out of 1 Removed.\n1 Files Found.\n");
  EXPECT_EQ(none.status, 1);
}

// The exit status comes from what the command did, whatever words the
// names put into the status texts.
TEST(Cli, ExitStatusFollowsTheOutcomeNotTheWordsOfTheNames) {
  DemoFixture demo;
  const std::string maps = demo.Game + "Maps/";
  for (const char* name : {"DM-No Mercy.ut2", "DM-Select Me.ut2", "DM-Not Found.ut2", "DM-Keep.ut2"})
    WriteFile(maps + name, "map");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* gone;  // a map the command removed, or nullptr
  } cases[] = {
      {{"--yes", "delete-map", "DM-No Mercy.ut2"}, 0, "DM-No Mercy.ut2"},
      {{"rename-to", "DM-Select Me.ut2", "DM-No Select.ut2"}, 0, "DM-Select Me.ut2"},
      {{"--yes", "uninstall", "DM-Not Found.ut2"}, 0, "DM-Not Found.ut2"},
      {{"delete-map", "DM-Keep.ut2"}, 1, nullptr},  // no terminal: the question is answered No
      {{"rename-to", "DM-Keep.ut2", "sub/DM-Keep.ut2"}, 1, nullptr},
  };
  for (const Case& c : cases) {
    CliResult r = demo.Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[c.args.size() - 2] << "\n" << r.err;
    if (c.gone) {
      EXPECT_FALSE(Exists(maps + c.gone)) << c.gone;
    }
  }
  EXPECT_TRUE(Exists(maps + "DM-No Select.ut2"));
  EXPECT_TRUE(Exists(maps + "DM-Keep.ut2"));
}

TEST(Cli, DeleteMapOfSeveralMapsAsksOnce) {
  DemoFixture demo;
  const std::string maps = demo.Game + "Maps/";
  for (const char* name : {"DM-One.ut2", "DM-Two.ut2", "DM-Three.ut2"}) WriteFile(maps + name, "map");
  CliResult r = demo.Run({"--yes", "delete-map", "DM-One.ut2", "DM-Three.ut2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Are you sure you want to Delete 2 Maps ?"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 out of 2 Maps Deleted."), std::string::npos) << r.err;
  EXPECT_FALSE(Exists(maps + "DM-One.ut2"));
  EXPECT_TRUE(Exists(maps + "DM-Two.ut2"));
  EXPECT_FALSE(Exists(maps + "DM-Three.ut2"));
}

TEST(Cli, MapInfoPrintsDetailsAndSavesAScreenshot) {
  DemoFixture demo;
  const std::string maps = demo.Game + "Maps/";
  WriteFile(maps + "DM-Text.ut2", "only text");
  CliResult info = demo.Run({"map-info", "DM-Antalus.ut2", "DM-Text.ut2", maps + "DM-Deck16.unr"});
  EXPECT_EQ(info.status, 1);  // one map has no details
  EXPECT_EQ(info.out, "DM-Antalus.ut2\tAntalus\tLevel Smith\t3-9\t64\t64\t463B302572675C519E93887DCABFB4A9\n" + maps +
                          "DM-Deck16.unr\tDeck16\tLevel Smith\t4-10\t64\t64\t93887D72BFB4A99EEBE0D5CA170C01F6\n");
  EXPECT_NE(info.err.find("DM-Text.ut2: No details (not a game package)"), std::string::npos) << info.err;

  CliResult shot = demo.Run({"map-info", "DM-Antalus.ut2", "--screenshot", demo.Dir / "shot.png"});
  EXPECT_EQ(shot.status, 0);
  EXPECT_EQ(ReadFile(demo.Dir / "shot.png").substr(1, 3), "PNG");
  EXPECT_EQ(demo.Run({"map-info", "DM-Antalus.ut2", "DM-Text.ut2", "--screenshot", demo.Dir / "two.png"}).status, 2);
}
