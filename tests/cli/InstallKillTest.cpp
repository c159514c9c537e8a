// A real `corvane-cli install --all` killed at one moment after another:
// the next run must leave no temporary file behind and a log that names
// exactly the files in the game, as one uninterrupted run would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli/CliRunner.h"
#include "log/InstallLog.h"
#include "log/Receipts.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/TextLines.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"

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
  if (!std::filesystem::exists(home + "UT2K3Install.log")) return records;
  for (const std::string& line : textlines::LoadFromFile(home + "UT2K3Install.log")) {
    std::vector<std::string> fields = installlog::SplitRecordFields(line);
    if (fields.size() >= 4) fields.erase(fields.begin() + 3);
    records.push_back(text::Join(fields, "|"));
  }
  std::sort(records.begin(), records.end());
  return records;
}

// The receipts: each archive's name with what its install did at every
// target, and the number of kept files in the store.
std::vector<std::string> Receipts(const std::string& home) {
  const std::string log = home + "UT2K3Install.log";
  std::vector<std::string> out;
  for (const auto& e : files::ListDirectory(receipts::FolderOf(log))) {
    if (e.isFolder) continue;
    std::string why;
    const std::optional<receipts::Receipt> r = receipts::Load(receipts::FolderOf(log) + e.name, &why);
    if (!r) {
      out.push_back(e.name + ": " + why);
      continue;
    }
    std::string line = installlog::RecordArchiveName(r->record) + ":";
    for (const receipts::Entry& entry : r->entries)
      line += " " + entry.Target() + "=" + std::to_string(static_cast<int>(entry.fate));
    out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  out.push_back(std::to_string(files::ListDirectory(receipts::StoreOf(log)).size()) + " kept");
  return out;
}

}  // namespace

TEST(InstallKill, TheRunAfterAKillLeavesNoLeftoverAndALogThatMatchesTheFiles) {
  DemoFixture reference;
  ASSERT_EQ(reference.Run({"install", "--all"}).status, 1);  // the damaged archive
  const std::vector<std::string> expectedTree = FileTree(reference.Game);
  const std::vector<std::string> expectedRecords = Records(reference.Home);
  const std::vector<std::string> expectedReceipts = Receipts(reference.Home);
  ASSERT_EQ(expectedRecords.size(), 6u);
  ASSERT_EQ(expectedReceipts.size(), 7u);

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
    EXPECT_EQ(Receipts(demo.Home), expectedReceipts);
    if (HasFailure()) break;
  }
  EXPECT_GE(stoppedRuns, 10);
}

namespace {

// The demo game with files of its own that an archive replaces, and that
// archive.
void AddReplacingArchive(DemoFixture& demo) {
  const int64_t old = 1020000000, newer = 1040000000;
  WriteFile(demo.Game + "Textures/KillOwn.utx", "the game's texture");
  files::SetFileTime(demo.Game + "Textures/KillOwn.utx", old);
  WriteFile(demo.Game + "Sounds/KillOwn.uax", "the game's sounds");
  files::SetFileTime(demo.Game + "Sounds/KillOwn.uax", old);
  WriteFile(demo.Archives + "killreplace.zip", zipfixture::MakeZip({{"DM-KillReplace.ut2", "map", newer},
                                                                    {"KillOwn.utx", "archive texture", newer},
                                                                    {"KillNew.utx", "new texture", newer},
                                                                    {"KillOwn.uax", "archive sounds", newer}}));
}

}  // namespace

// The install of an archive that replaces files of the game, killed at
// every step: the next run puts the game back before it installs again,
// and the receipt then says what one run without a kill says.
TEST(InstallKill, AKilledInstallThatReplacesFilesIsUndoneByTheNextRun) {
  DemoFixture reference;
  AddReplacingArchive(reference);
  const std::vector<std::string> before = FileTree(reference.Game);
  ASSERT_EQ(reference.Run({"install", "killreplace.zip"}).status, 0);
  const std::vector<std::string> expectedTree = FileTree(reference.Game);
  const std::vector<std::string> expectedReceipts = Receipts(reference.Home);
  ASSERT_EQ(expectedReceipts.back(), "2 kept");

  int stoppedRuns = 0;
  for (int step = 1;; ++step) {
    SCOPED_TRACE("stopped at step " + std::to_string(step));
    DemoFixture demo;
    AddReplacingArchive(demo);
    CliResult killed = demo.Run({"install", "killreplace.zip"}, {}, {"CORVANE_EXIT_AT_STEP=" + std::to_string(step)});
    if (killed.status != kStoppedStatus) break;
    ++stoppedRuns;
    EXPECT_EQ(demo.Run({"install", "NotAnArchive.zip"}).status, 1);
    // Without its record nothing of the archive stays in the game.
    if (Records(demo.Home).empty()) {
      EXPECT_EQ(FileTree(demo.Game), before);
      EXPECT_EQ(Receipts(demo.Home), std::vector<std::string>{"0 kept"});
    }
    EXPECT_EQ(demo.Run({"install", "killreplace.zip"}).status, 0);
    EXPECT_EQ(FileTree(demo.Game), expectedTree);
    EXPECT_EQ(Receipts(demo.Home), expectedReceipts);
    if (HasFailure()) break;
  }
  EXPECT_GE(stoppedRuns, 5);
}

// Uninstall killed at every step: running it again (when the record is
// still there) ends with the game as it was before the install, no record,
// no receipt and an empty store.
TEST(InstallKill, AKilledUninstallEndsInStepWhenRunAgain) {
  DemoFixture reference;
  AddReplacingArchive(reference);
  const std::vector<std::string> before = FileTree(reference.Game);
  const std::vector<std::string> recordsBefore = Records(reference.Home);
  ASSERT_EQ(reference.Run({"install", "killreplace.zip"}).status, 0);
  ASSERT_EQ(reference.Run({"--yes", "uninstall", "DM-KillReplace.ut2"}).status, 0);
  ASSERT_EQ(FileTree(reference.Game), before);
  ASSERT_EQ(Receipts(reference.Home), std::vector<std::string>{"0 kept"});

  int stoppedRuns = 0;
  for (int step = 1;; ++step) {
    SCOPED_TRACE("stopped at step " + std::to_string(step));
    DemoFixture demo;
    AddReplacingArchive(demo);
    ASSERT_EQ(demo.Run({"install", "killreplace.zip"}).status, 0);
    CliResult killed =
        demo.Run({"--yes", "uninstall", "DM-KillReplace.ut2"}, {}, {"CORVANE_EXIT_AT_STEP=" + std::to_string(step)});
    if (killed.status != kStoppedStatus) break;
    ++stoppedRuns;
    // The log and the receipt still agree: either both name the archive,
    // or the uninstall had finished with the game.
    const bool recorded = Records(demo.Home) != recordsBefore;
    if (!recorded) {
      EXPECT_EQ(FileTree(demo.Game), before);
    }
    std::vector<std::string> expected = before;
    if (recorded) {
      // The map may be gone already: the archive is uninstalled by its name.
      CliResult again = demo.Run({"--yes", "uninstall", "DM-KillReplace.ut2"});
      if (again.status == 2) again = demo.Run({"--yes", "uninstall-archive", "killreplace.zip"});
      EXPECT_EQ(again.status, 0) << again.out << again.err;
    } else {
      // The next uninstall of anything tidies the receipt that an
      // uninstall cut short after the log was written left.
      EXPECT_EQ(demo.Run({"--yes", "uninstall", "DM-Antalus.ut2"}).status, 0);
      expected.erase(std::find_if(expected.begin(), expected.end(),
                                  [](const std::string& f) { return f.rfind("Maps/DM-Antalus.ut2 ", 0) == 0; }));
    }
    EXPECT_EQ(FileTree(demo.Game), expected);
    EXPECT_EQ(Records(demo.Home), recordsBefore);
    EXPECT_EQ(Receipts(demo.Home), std::vector<std::string>{"0 kept"});
    if (HasFailure()) break;
  }
  EXPECT_GE(stoppedRuns, 3);
}
