// install --dry-run: the preview on a terminal, with nothing written.
#include <gtest/gtest.h>

#include "cli/CliRunner.h"
#include "platform/Files.h"

TEST(CliPreview, DryRunPrintsThePlanAndWritesNothing) {
  DemoFixture demo;
  const std::string archive = demo.Archives + "DM-Plain.zip";
  const auto before = files::ListDirectory(demo.Home);
  CliResult dry = demo.Run({"install", "--dry-run", archive});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out.rfind("Archive", 0), 0u) << dry.out;
  EXPECT_NE(dry.out.find("PlainTex.utx"), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("  new\n"), std::string::npos) << dry.out;
  EXPECT_FALSE(Exists(demo.Game + "Textures/PlainTex.utx"));
  EXPECT_EQ(files::ListDirectory(demo.Home).size(), before.size());  // no staging folder, no log

  ASSERT_EQ(demo.Run({"install", archive}).status, 0);
  CliResult again = demo.Run({"install", "--dry-run", archive});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out.find("  new\n"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("keep (the game's file has the same date)"), std::string::npos) << again.out;
}
