// A real `corvane-cli rename --all` killed at one moment after another: the
// next command must leave no map under a "Temp-" name and a log that names
// the maps as they are on disk; renaming again then gives what one
// uninterrupted run gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli/CliRunner.h"
#include "log/InstallLog.h"
#include "platform/TextLines.h"
#include "support/TestEnv.h"

namespace {

constexpr int kStoppedStatus = 86;  // how the test-only stopping point ends the process

// Maps that take two steps, one that takes one, and what the log says of them.
const std::vector<std::string> kLog{
    "dmdeck 17.ut2\t01/02/2003 10:11:12\tdeck.zip\t01/02/2003\tDeckTex.utx\t01/02/2003\t",
    "ctf_face.ut2\t01/02/2003 10:11:12\tface.zip\t01/02/2003\t",
    "DM-Antalus.ut2\t01/02/2003 10:11:12\tantalus.zip\t01/02/2003\t",
};

std::vector<std::string> Log(const DemoFixture& demo) {
  return textlines::LoadFromFile(demo.Home + "UT2K3Install.log");
}

}  // namespace

TEST(RenameKill, TheCommandAfterAKillLeavesNoTempMapAndALogThatMatchesTheFiles) {
  DemoFixture reference;
  textlines::SaveToFile(reference.Home + "UT2K3Install.log", kLog);
  const std::vector<std::string> mapsBefore = FolderNames(reference.Game + "Maps");
  ASSERT_EQ(reference.Run({"rename", "--all"}).status, 0);
  const std::vector<std::string> expectedMaps = FolderNames(reference.Game + "Maps");
  const std::vector<std::string> expectedLog = Log(reference);
  ASSERT_NE(expectedMaps, mapsBefore);
  ASSERT_EQ(installlog::SplitRecordFields(expectedLog[0])[0], "DM-Deck17.ut2");

  int stoppedRuns = 0;
  for (int step = 1;; step += step < 24 ? 1 : 2) {
    SCOPED_TRACE("stopped at step " + std::to_string(step));
    DemoFixture demo;
    textlines::SaveToFile(demo.Home + "UT2K3Install.log", kLog);
    CliResult killed = demo.Run({"rename", "--all"}, {}, {"CORVANE_EXIT_AT_STEP=" + std::to_string(step)});
    if (killed.status != kStoppedStatus) break;  // the run ended before that step
    ++stoppedRuns;

    // Any next command settles the killed run.
    demo.Run({"log"});
    const std::vector<std::string> maps = FolderNames(demo.Game + "Maps");
    EXPECT_EQ(maps.size(), mapsBefore.size());
    for (const std::string& name : maps) EXPECT_NE(name.rfind("Temp-", 0), 0u) << name;
    for (const std::string& name : FolderNames(demo.Home)) EXPECT_EQ(name.find(".journal"), std::string::npos) << name;
    const std::vector<std::string> log = Log(demo);
    ASSERT_EQ(log.size(), kLog.size());
    for (size_t i = 0; i < log.size(); ++i) {
      const std::string primary = installlog::SplitRecordFields(log[i])[0];
      EXPECT_TRUE(primary == installlog::SplitRecordFields(kLog[i])[0] ||
                  primary == installlog::SplitRecordFields(expectedLog[i])[0])
          << primary;
      EXPECT_TRUE(std::filesystem::exists(demo.Game + "Maps/" + primary)) << "the log names a missing map " << primary;
    }

    // Renaming again gives what one run without a kill gives.
    EXPECT_EQ(demo.Run({"rename", "--all"}).status, 0);
    EXPECT_EQ(FolderNames(demo.Game + "Maps"), expectedMaps);
    EXPECT_EQ(Log(demo), expectedLog);
    if (HasFailure()) break;
  }
  EXPECT_GE(stoppedRuns, 20);
}

TEST(RenameKill, AMapThatCouldNotBeRenamedIsCountedAndTheCommandExits1) {
  DemoFixture demo;
  WriteFile(demo.Game + "Maps/DM-Deck17.ut2", "another map");  // the new name is taken
  CliResult r = demo.Run({"rename", "--all"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Map Renaming Finished. 1 Map was not Renamed."), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(demo.Game + "Maps/dmdeck 17.ut2"));
  EXPECT_EQ(ReadFile(demo.Game + "Maps/DM-Deck17.ut2"), "another map");
}
