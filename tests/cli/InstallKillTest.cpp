// A real `corvane-cli install --all` killed at one moment after another:
// the next run must leave no temporary file behind and a log that names
// exactly the files in the game, as one uninterrupted run would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli/CliRunner.h"
#include "log/InstallLog.h"
#include "platform/Text.h"
#include "platform/TextLines.h"
#include "support/TestEnv.h"

namespace {

constexpr int kStoppedStatus = 86;  // how the test-only stopping point ends the process

std::vector<std::string> TemporaryFiles(const std::string& root) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.path().filename().string().rfind(".corvane-tmp-", 0) == 0) out.push_back(e.path().string());
  return out;
}

// The log's records without the archives' dates, which differ between two
// demo folders made one after the other.
std::vector<std::string> Records(const std::string& home) {
  std::vector<std::string> records;
  for (const std::string& line : textlines::LoadFromFile(home + "UT2K3Install.log")) {
    std::vector<std::string> fields = installlog::SplitRecordFields(line);
    if (fields.size() >= 4) fields.erase(fields.begin() + 3);
    records.push_back(text::Join(fields, "|"));
  }
  std::sort(records.begin(), records.end());
  return records;
}

}  // namespace

TEST(InstallKill, TheRunAfterAKillLeavesNoLeftoverAndALogThatMatchesTheFiles) {
  DemoFixture reference;
  ASSERT_EQ(reference.Run({"install", "--all"}).status, 1);  // the damaged archive
  const std::vector<std::string> expectedTree = FileTree(reference.Game);
  const std::vector<std::string> expectedRecords = Records(reference.Home);
  ASSERT_EQ(expectedRecords.size(), 6u);

  int stoppedRuns = 0;
  for (int step = 1;; step += step < 12 ? 1 : 3) {
    SCOPED_TRACE("stopped at step " + std::to_string(step));
    DemoFixture demo;
    CliResult killed = demo.Run({"install", "--all"}, {}, {"CORVANE_EXIT_AT_STEP=" + std::to_string(step)});
    if (killed.status != kStoppedStatus) break;  // the run ended before that step
    ++stoppedRuns;
    // Any next install run clears what the killed one left, whichever
    // archive it installs.
    CliResult next = demo.Run({"install", "NotAnArchive.zip"});
    EXPECT_EQ(next.status, 1);
    EXPECT_EQ(TemporaryFiles(demo.Dir.Path()), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_empty(demo.Home + "Zips"));
    // Installing everything again then gives what one run without a kill
    // gives.
    EXPECT_EQ(demo.Run({"install", "--all"}).status, 1);
    EXPECT_EQ(FileTree(demo.Game), expectedTree);
    EXPECT_EQ(Records(demo.Home), expectedRecords);
    if (HasFailure()) break;
  }
  EXPECT_GE(stoppedRuns, 10);
}
