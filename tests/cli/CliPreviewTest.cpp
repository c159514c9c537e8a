// install --dry-run: the preview on a terminal, with nothing written.
#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(CliTrash, DeletionsGoToTheTrashUnlessPermanent) {
  DemoFixture demo;
  const std::string trashFiles = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/";
  ASSERT_EQ(demo.Run({"--yes", "delete-archive", "DM-Plain.zip"}).status, 0);
  EXPECT_FALSE(Exists(demo.Archives + "DM-Plain.zip"));
  EXPECT_TRUE(Exists(trashFiles + "DM-Plain.zip"));
  const auto before = files::ListDirectory(trashFiles).size();
  CliResult permanent = demo.Run({"--permanent", "--yes", "delete-archive", "--all"});
  EXPECT_EQ(permanent.status, 0) << permanent.err;
  EXPECT_FALSE(Exists(demo.Archives + "DM-Plain.zip"));
  EXPECT_EQ(files::ListDirectory(trashFiles).size(), before);
}
