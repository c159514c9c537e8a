/*
 * Drives the built program end to end through RunCli and DemoFixture, checking exit statuses,
 * exact output text and the files left behind. The first test covers help, version and usage
 * errors without a demo. Each of the others builds a fresh demo game and runs commands on it:
 * locating the game, testing, installing and uninstalling archives, renaming and deleting maps,
 * the cache, map details with screenshots, relative Wine prefixes, views that fail, and escaping
 * of control characters. The statuses pinned down are 0 for success, 1 when a command ran but was
 * declined or did not fully succeed, and 2 for usage errors and for some names that match no map.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BuildInfo.h"
#include "cli/CliRunner.h"
#include "mapinfo/PackageWriter.h"
#include "platform/Text.h"

TEST(Cli, HelpNamesEveryCommandAndUsageErrorsExitWithTwo) {
  CliResult help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  // Each command must begin a help line of its own, found as a newline followed by two spaces and
  // the name.
  for (const char* c :
       {"maps",           "list",         "archives", "cache",     "log",      "zip-info",  "test-archive",
        "delete-map",     "uninstall",    "rename",   "rename-to", "find-map", "save-list", "install",
        "delete-archive", "find-archive", "settings", "types",     "locate",   "make-demo"})
    EXPECT_NE(help.out.find(std::string("\n  ") + c), std::string::npos) << c;
  EXPECT_EQ(RunCli({"maps", "--help"}).status, 0);
  CliResult version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version line is exact, with CORVANE_VERSION taken from BuildInfo.h and a single trailing
  // newline.
  EXPECT_EQ(version.out, std::string("corvane-cli ") + CORVANE_VERSION + "\n");

  // Each case must exit with 2 and print its message.
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command frobnicate"},
      {{"--game", "quake", "maps"}, "--game takes ut|ut2003|ut2004"},
      {{"--bogus", "maps"}, "unknown option --bogus"},
      {{"-x", "maps"}, "unknown option -x"},
      {{"--yes=1", "maps"}, "--yes takes no value"},
      {{"maps", "--home"}, "maps: unknown option --home"},
      {{"--home"}, "--home needs a value"},
      {{"rename-to", "only-one"}, "usage: rename-to MAP NEWNAME"},
      // Unknown options and extra arguments, on every command.
      {{"archives", "--bad"}, "archives: unknown option --bad"},
      {{"map-info", "DM-A.ut2", "--screenshot"}, "map-info: --screenshot needs a value"},
      {{"log", "extra"}, "usage: log"},
      {{"locate", "x"}, "usage: locate"},
      {{"maps", "CTF", "DM"}, "usage: maps [TYPE]"},
      {{"uninstall", "DM-A.ut2", "DM-B.ut2"}, "usage: uninstall MAP"},
      {{"install", "--all", "DM-A.zip"}, "usage: install"},
      {{"delete-archive"}, "usage: delete-archive"},
      {{"cache", "remove-partial", "x"}, "usage: cache remove-partial"},
      {{"cache", "convert", "--real-name", "x"}, "--cache-name and --real-name go with cache edit only"},
      {{"game-folder", "--clear", "/tmp"}, "usage: game-folder"},
      {{"types", "add", "CTF"}, "usage: types add TYPE DESCRIPTION"},
  };
  for (const auto& c : cases) {
    CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // One line: the message, not a page of help.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Options go before or after the arguments, with their value in the next
  // word or after "=".
  EXPECT_EQ(RunCli({"make-demo", "--help"}).status, 0);
  // Help for a command is reached through the help command too, here after a global option given
  // in the NAME=value form.
  EXPECT_EQ(RunCli({"--game=ut2003", "help", "maps"}).status, 0);
}

TEST(Cli, DemoGameIsFoundAndItsArchivesTested) {
  DemoFixture demo;
  CliResult locate = demo.Run({"locate"});
  EXPECT_EQ(locate.status, 0);
  // The first line of locate is the registry hit, marked by an asterisk and tab-separated, with
  // the prefix in the form text::IncludeTrailingDelimiter gives it.
  EXPECT_NE(locate.out.find("MapsFolder\t" + demo.Game + "Maps/"), std::string::npos) << locate.out;
  EXPECT_EQ(locate.out.substr(0, locate.out.find('\n')),
            "*\tregistry\t" + demo.Game + "\tprefix " + text::IncludeTrailingDelimiter(demo.Prefix));

  CliResult tested = demo.Run({"test-archive", demo.Archives + "DM-Plain.zip", demo.Archives + "AS-SelfExtract.exe",
                               demo.Archives + "DM-Packaged.ut2mod", demo.Archives + "NotAnArchive.zip"});
  // test-archive prints one line per file in argument order, 1 or 0, then a tab, then the path; a
  // single 0 is enough to make the status 1.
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
  // Installing places files outside Maps too, such as the texture under Textures.
  EXPECT_TRUE(Exists(demo.Game + "Textures/PlainTex.utx"));
  // With --yes the question is answered y and echoed; the uninstall removes the map and the
  // texture it came with.
  CliResult uninstalled = demo.Run({"--yes", "uninstall", "DM-Plain.ut2"});
  EXPECT_EQ(uninstalled.status, 0);
  // The question as it stands, then the files it will delete, then the answer.
  EXPECT_NE(uninstalled.err.find("Warning: Are you sure you want to Uninstall DM-Plain.ut2 ?\n  These files will be "
                                 "deleted:\n  DM-Plain.ut2\n  PlainTex.utx\n  Readme-Plain.txt\n[y/N] y\n"),
            std::string::npos)
      << uninstalled.err;
  EXPECT_NE(uninstalled.err.find("DM-Plain.ut2 Uninstalled."), std::string::npos);
  EXPECT_FALSE(Exists(maps + "DM-Plain.ut2"));
  EXPECT_FALSE(Exists(demo.Game + "Textures/PlainTex.utx"));

  // rename with no new name turns ctf_face.ut2 into CTF-Face.ut2.
  EXPECT_EQ(demo.Run({"rename", "ctf_face.ut2"}).status, 0);
  EXPECT_TRUE(Exists(maps + "CTF-Face.ut2"));
  EXPECT_EQ(demo.Run({"rename-to", "CTF-Face.ut2", "CTF-Facing.ut2"}).status, 0);
  EXPECT_TRUE(Exists(maps + "CTF-Facing.ut2"));
  // A new name with a path part is refused with status 1, and the map keeps its name.
  CliResult refused = demo.Run({"rename-to", "CTF-Facing.ut2", "../Facing.ut2"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(Exists(maps + "CTF-Facing.ut2"));
  // Renaming a map that is not there is a usage error, 2.
  EXPECT_EQ(demo.Run({"rename", "NoSuchMap.ut2"}).status, 2);

  CliResult found = demo.Run({"find-archive", "zip"});
  EXPECT_EQ(found.status, 0);
  EXPECT_NE(found.out.find("DM-Plain.zip\t"), std::string::npos);

  const std::string cache = demo.Game + "Cache/";
  CliResult edited = demo.Run({"cache", "edit", "A0B1C2D3E4F5061728394A5B6C7D8E9F", "--real-name", "Renamed.utx"});
  EXPECT_EQ(edited.status, 0);
  // cache edit writes the entry as hash=real name into Cache.ini.
  EXPECT_NE(ReadFile(cache + "Cache.ini").find("A0B1C2D3E4F5061728394A5B6C7D8E9F=Renamed.utx"), std::string::npos);
  // Without --yes and with empty input, the question gets No, so the delete is cancelled with
  // status 1.
  CliResult declined = demo.Run({"cache", "delete", "--all"});
  EXPECT_EQ(declined.status, 1);
  EXPECT_NE(declined.err.find("Delete Canceled."), std::string::npos);
  EXPECT_EQ(demo.Run({"--yes", "cache", "delete", "1F3B7C2D9A0E4B5C8D7E6F5A4B3C2D1E"}).status, 0);
  EXPECT_FALSE(Exists(cache + "1F3B7C2D9A0E4B5C8D7E6F5A4B3C2D1E.uxx"));
  CliResult none = demo.Run({"cache", "remove-converted"});
  // One file found and none removed gives status 1.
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
    // The second-to-last argument labels a failure: the command for delete-map and uninstall, the
    // old name for rename-to.
    EXPECT_EQ(r.status, c.status) << c.args[c.args.size() - 2] << "\n" << r.err;
    if (c.gone) {
      EXPECT_FALSE(Exists(maps + c.gone)) << c.gone;
    }
  }
  // The rename target exists, and DM-Keep.ut2 survives both the declined delete and the refused
  // rename.
  EXPECT_TRUE(Exists(maps + "DM-No Select.ut2"));
  EXPECT_TRUE(Exists(maps + "DM-Keep.ut2"));
}

TEST(Cli, DeleteMapOfSeveralMapsAsksOnce) {
  DemoFixture demo;
  const std::string maps = demo.Game + "Maps/";
  for (const char* name : {"DM-One.ut2", "DM-Two.ut2", "DM-Three.ut2"}) WriteFile(maps + name, "map");
  CliResult r = demo.Run({"--yes", "delete-map", "DM-One.ut2", "DM-Three.ut2"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Two of the three maps are named: one question covers both, the count is 2 out of 2, and
  // DM-Two.ut2 stays.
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
  // Three forms of map: a name in Maps, a text file, and a full path.
  CliResult info = demo.Run({"map-info", "DM-Antalus.ut2", "DM-Text.ut2", maps + "DM-Deck16.unr"});
  EXPECT_EQ(info.status, 1);  // one map has no details
  // A row keeps the name as given, so the full path comes back in full; DM-Text.ut2 gets no row.
  EXPECT_EQ(info.out, "DM-Antalus.ut2\tAntalus\tLevel Smith\t3-9\t64\t64\t463B302572675C519E93887DCABFB4A9\n" + maps +
                          "DM-Deck16.unr\tDeck16\tLevel Smith\t4-10\t64\t64\t93887D72BFB4A99EEBE0D5CA170C01F6\n");
  EXPECT_NE(info.err.find("DM-Text.ut2: No details (not a game package)"), std::string::npos) << info.err;

  CliResult shot = demo.Run({"map-info", "DM-Antalus.ut2", "--screenshot", demo.Dir / "shot.png"});
  EXPECT_EQ(shot.status, 0);
  // Bytes 1 to 3 of a PNG file are the letters PNG of its signature.
  EXPECT_EQ(ReadFile(demo.Dir / "shot.png").substr(1, 3), "PNG");
  // --screenshot with two maps is a usage error.
  EXPECT_EQ(demo.Run({"map-info", "DM-Antalus.ut2", "DM-Text.ut2", "--screenshot", demo.Dir / "two.png"}).status, 2);
}

// A map is named with or without its extension, by map-info as by the
// commands that select it in the view.
TEST(Cli, MapCommandsTakeANameWithoutItsExtension) {
  DemoFixture demo;
  const std::string maps = demo.Game + "Maps/";
  CliResult info = demo.Run({"map-info", "DM-Antalus"});
  EXPECT_EQ(info.status, 0) << info.err;
  // The last column is the package's GUID.
  EXPECT_EQ(info.out.rfind("DM-Antalus\tAntalus\tLevel Smith\t3-9\t64\t64\t", 0), 0u) << info.out;
  EXPECT_EQ(demo.Run({"rename-to", "DM-Antalus", "DM-Antalus2.ut2"}).status, 0);
  EXPECT_TRUE(Exists(maps + "DM-Antalus2.ut2"));
  // After the rename the bare name matches nothing: map-info gives 1 and rename-to gives 2.
  EXPECT_EQ(demo.Run({"map-info", "DM-Antalus"}).status, 1);
  EXPECT_EQ(demo.Run({"rename-to", "DM-Antalus", "DM-Antalus3.ut2"}).status, 2);
}

// The size printed is the screenshot's own, not the preview's, and the
// screenshot saved is the whole one.
TEST(Cli, MapInfoGivesTheWholeScreenshot) {
  DemoFixture demo;
  mapinfo::MapPackagePlan plan;
  plan.title = "Wide";
  plan.screenshotSize = 512;
  plan.screenshotHeight = 256;
  // The screenshot is 512 by 256 with four mips, so any row that showed a smaller mip's size would
  // not match.
  plan.screenshotMips = 4;
  WriteFile(demo.Game + "Maps/DM-Wide.ut2", mapinfo::MakeMapPackage(plan));
  const std::string png = demo.Dir / "wide.png";
  CliResult info = demo.Run({"map-info", "DM-Wide.ut2", "--screenshot", png});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out, "DM-Wide.ut2\tWide\tTest Author\t2-4\t512\t256\t5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A\n");
  // The row is the same with or without --screenshot.
  EXPECT_EQ(demo.Run({"map-info", "DM-Wide.ut2"}).out, info.out);
  // The PNG header's width and height, big-endian at bytes 16 and 20.
  const std::string header = ReadFile(png).substr(16, 8);
  // Reads four bytes as a big-endian number: 00 00 02 00 gives 512.
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(header[at + i]);
    return v;
  };
  EXPECT_EQ(be32(0), 512u);
  EXPECT_EQ(be32(4), 256u);
}

// A relative prefix, given or from $WINEPREFIX, names the same prefix as
// its full path: the game is found through it from the working folder.
TEST(Cli, RelativeWinePrefixIsTakenFromTheWorkingFolder) {
  DemoFixture demo;
  const std::string firstLine = "*\tregistry\t" + demo.Game + "\tprefix " + demo.Prefix;
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> environment;
  } cases[] = {
      {{"--home", demo.Home, "--wine-prefix", "wine", "locate"}, {}},
      {{"--home", demo.Home, "--wine-prefix=./wine/", "locate"}, {}},
      {{"--home", demo.Home, "locate"}, {"WINEPREFIX=wine"}},
  };
  for (const Case& c : cases) {
    // Run in demo.Dir, so "wine" and "./wine/" are relative to it, and each form must lead to the
    // same first line as demo.Prefix itself.
    CliResult r = RunCli(c.args, demo.Dir.Path(), c.environment);
    EXPECT_EQ(r.status, 0) << c.args[2] << "\n" << r.out << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), firstLine) << c.args[2];
  }
}

// A view that had to report a problem at the start (the game not found)
// lists what it can and fails.
TEST(Cli, ViewsFailWhenTheStartReportedAProblem) {
  DemoFixture demo;
  TempDir nowhere;
  // HOME and CORVANE_SYSTEM_ROOTS point at an empty folder, and so does the prefix, so the game
  // cannot be found.
  const std::vector<std::string> environment = {"HOME=" + nowhere.Path(), "CORVANE_SYSTEM_ROOTS=" + nowhere.Path()};
  for (const char* view : {"maps", "archives", "log"}) {
    CliResult r = RunCli({"--home", demo.Home, "--wine-prefix", nowhere.Path(), view}, {}, environment);
    EXPECT_EQ(r.status, 1) << view << "\n" << r.err;
    EXPECT_NE(r.err.find("Can't Find Unreal Tournament 2003"), std::string::npos) << r.err;
    // The same view on the demo succeeds, so the failure comes from the missing game alone.
    EXPECT_EQ(demo.Run({view}).status, 0) << view;
  }
}

// Names from the file system, archives, maps and the install log reach the
// terminal with their control characters escaped, and a TAB in a field
// keeps the columns.
TEST(Cli, ControlCharactersInNamesAreEscaped) {
  DemoFixture demo;
  const std::string maps = demo.Game + "Maps/";
  // A map file whose name holds an escape sequence.
  WriteFile(maps + "DM-Esc\x1b[2J.ut2", "map");
  mapinfo::MapPackagePlan plan;
  plan.title = "Tab\there\x1b[0m";
  WriteFile(maps + "DM-Titled.ut2", mapinfo::MakeMapPackage(plan));
  const std::string archive = "DM-Bell\a.zip";
  WriteFile(demo.Archives + archive, ReadFile(demo.Archives + "DM-Plain.zip"));
  // Allows newline, tab and every byte from 0x20 up, so bytes of UTF-8 names pass.
  auto printable = [](const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20; });
  };

  CliResult listed = demo.Run({"maps"});
  EXPECT_EQ(listed.status, 0);
  // The escape byte is shown as \x1b, and the columns after it (tab, then 3) stay in place.
  EXPECT_NE(listed.out.find("DM-Esc\\x1b[2J.ut2\t3\t"), std::string::npos) << listed.out;
  CliResult info = demo.Run({"map-info", "DM-Titled.ut2"});
  // A tab in the title is escaped to \t, so it cannot split the row into an extra column.
  EXPECT_EQ(info.out.substr(0, info.out.find("\tTest Author")), "DM-Titled.ut2\tTab\\there\\x1b[0m");

  // Indices 3 and 4 are the log and the unvalidated archives view, checked for the escaped bell
  // below.
  std::vector<CliResult> runs = {listed,
                                 info,
                                 demo.Run({"--yes", "install", archive}),
                                 demo.Run({"log"}),
                                 demo.Run({"archives", "--no-validate"}),
                                 demo.Run({"install", "--dry-run", archive}),
                                 demo.Run({"rename-to", "DM-Esc\x1b[2J.ut2", "DM-\x1b]0;x\a.ut2"})};
  EXPECT_NE(runs[3].out.find("DM-Bell\\x07.zip"), std::string::npos) << runs[3].out;
  EXPECT_NE(runs[4].out.find("DM-Bell\\x07.zip\t"), std::string::npos) << runs[4].out;
  // No run may let a raw control character through, on either stream.
  for (const CliResult& r : runs) {
    EXPECT_TRUE(printable(r.out)) << r.out;
    EXPECT_TRUE(printable(r.err)) << r.err;
  }
}
