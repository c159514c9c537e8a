#include <gtest/gtest.h>

#include "cli/CliRunner.h"

TEST(Cli, HelpNamesEveryCommandAndUsageErrorsExitWithTwo) {
  CliResult help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* c : {"maps", "list", "archives", "cache", "log", "zip-info", "test-archive", "delete-map",
                        "uninstall", "rename", "rename-to", "find-map", "save-list", "install", "delete-archive",
                        "find-archive", "settings", "types", "locate", "make-demo"})
    EXPECT_NE(help.out.find(std::string("\n  ") + c), std::string::npos) << c;
  EXPECT_EQ(RunCli({"maps", "--help"}).status, 0);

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

  CliResult tested = demo.Run({"test-archive", demo.Archives + "DM-Plain.zip", demo.Archives + "AS-SelfExtract.exe",
                               demo.Archives + "NotAnArchive.zip"});
  EXPECT_EQ(tested.status, 1);  // one file is no archive
  EXPECT_EQ(tested.out, "1\t" + demo.Archives + "DM-Plain.zip\n1\t" + demo.Archives + "AS-SelfExtract.exe\n0\t" +
                            demo.Archives + "NotAnArchive.zip\n");
}
