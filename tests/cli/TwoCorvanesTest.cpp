// Two real corvane-cli processes on one program folder and one game at the
// same moment: runs that change the install log and the game's files must
// take turns, so that no record and no file is lost, whichever starts first.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "cli/CliRunner.h"
#include "log/InstallLog.h"
#include "platform/RunLock.h"
#include "platform/TextLines.h"
#include "support/ZipFixtures.h"

namespace {

// Each two-process scenario runs this many times, each time with a fresh fixture, because which
// process reaches the shared files first changes from run to run. A round loop stops at the first
// round that fails.
constexpr int kRounds = 20;

// A missing log yields an empty list instead of going to LoadFromFile, so a test where no run
// wrote a record simply sees no lines.
std::vector<std::string> LogLines(const DemoFixture& demo) {
  const std::string path = demo.Home + "UT2K3Install.log";
  if (!std::filesystem::exists(path)) return {};
  return textlines::LoadFromFile(path);
}

// Records that name the same archive collapse into one entry in the set. That is why the tests
// also check the line count when a doubled record matters.
std::set<std::string> ArchivesRecorded(const std::vector<std::string>& lines) {
  std::set<std::string> archives;
  for (const std::string& line : lines) archives.insert(installlog::RecordArchiveName(line));
  return archives;
}

// Collects bare file names from the whole game tree, so a check finds a file whatever subfolder it
// went to. Two files of one name in different folders count once.
std::set<std::string> GameFileNames(const std::string& game) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(game))
    if (e.is_regular_file()) names.insert(e.path().filename().string());
  return names;
}

// Every file a record names is in the game.
void ExpectRecordedFilesPresent(const DemoFixture& demo, const std::vector<std::string>& lines) {
  // The set of present names is built once, then each record's file list is checked by bare name
  // against it.
  const std::set<std::string> present = GameFileNames(demo.Game);
  for (const std::string& line : lines) {
    std::vector<std::string> files;
    installlog::RecordFileList(line, files, false);
    for (const std::string& f : files) EXPECT_EQ(present.count(f), 1u) << f << " of " << line;
  }
}

// What a run leaves in the program folder: no staged file, no staging
// folder of its own.
void ExpectNothingStaged(const DemoFixture& demo) {
  // A Zips folder that does not exist counts as nothing staged. One that exists must be empty.
  const std::string zips = demo.Home + "Zips";
  if (std::filesystem::exists(zips)) {
    EXPECT_TRUE(std::filesystem::is_empty(zips));
  }
}

// Results in the order the two commands were started, not the order they finished.
struct Pair {
  CliResult first, second;
};

// Both processes are started before either is waited on, so their runs overlap. Starting first
// does not decide which one gets to the log first, which is why each scenario is repeated.
Pair RunTogether(DemoFixture& demo, const std::vector<std::string>& a, const std::vector<std::string>& b) {
  CliProcess one = demo.Start(a);
  CliProcess two = demo.Start(b);
  Pair p;
  p.first = WaitCli(one);
  p.second = WaitCli(two);
  return p;
}

}  // namespace

// With no log at the start, both installs must end up in it: exactly two lines, one naming each
// archive, and each recorded file present in the game.
TEST(TwoCorvanes, TwoInstallsWithoutALogBothKeepTheirRecords) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    DemoFixture demo;
    const Pair p = RunTogether(demo, {"install", "DM-Plain.zip"}, {"install", "CTF-Commented.zip"});
    EXPECT_EQ(p.first.status, 0) << p.first.err;
    EXPECT_EQ(p.second.status, 0) << p.second.err;
    const std::vector<std::string> lines = LogLines(demo);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(ArchivesRecorded(lines), (std::set<std::string>{"DM-Plain.zip", "CTF-Commented.zip"}));
    ExpectRecordedFilesPresent(demo, lines);
    ExpectNothingStaged(demo);
    if (HasFailure()) break;
  }
}

// The renaming rewrites the log. An install that runs alongside must keep its record in the log
// after that rewrite.
TEST(TwoCorvanes, AnInstallDuringRenameAllKeepsItsRecordAndTheRenamesStay) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    DemoFixture demo;
    // A record the renaming rewrites, so that it writes the log back.
    textlines::SaveToFile(demo.Home + "UT2K3Install.log", {"ctf_face.ut2\tday\tFace.zip\tday\t"});
    const Pair p = RunTogether(demo, {"--yes", "rename", "--all"}, {"install", "DM-Plain.zip"});
    EXPECT_EQ(p.first.status, 0) << p.first.err;
    EXPECT_EQ(p.second.status, 0) << p.second.err;
    const std::vector<std::string> lines = LogLines(demo);
    ASSERT_EQ(lines.size(), 2u);
    // Whichever run goes first, the renamed record stays on the first line with its other fields
    // unchanged, and the install's record follows it.
    EXPECT_EQ(lines[0], "CTF-Face.ut2\tday\tFace.zip\tday\t");
    EXPECT_EQ(installlog::RecordArchiveName(lines[1]), "DM-Plain.zip");
    EXPECT_EQ(lines[1].rfind("DM-Plain.ut2\t", 0), 0u);
    const std::set<std::string> present = GameFileNames(demo.Game);
    for (const char* name : {"CTF-Face.ut2", "DM-Deck17.ut2", "DM-Plain.ut2", "PlainTex.utx"})
      EXPECT_EQ(present.count(name), 1u) << name;
    // A "Temp-" name left behind would mean a rename was interrupted by the other run.
    for (const std::string& name : present) EXPECT_NE(name.rfind("Temp-", 0), 0u) << name;
    ExpectNothingStaged(demo);
    if (HasFailure()) break;
  }
}

TEST(TwoCorvanes, TwoArchivesHoldingAFileOfTheSameNameStageApart) {
  // One fixed timestamp for every entry, so the only difference between the packs is the map each
  // one holds.
  const int64_t time = 1'100'000'000;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    DemoFixture demo;
    const std::string shared(300000, 's');  // long enough to be staged while the other run works
    for (const char* pack : {"A", "B"}) {
      const std::string map = std::string("DM-Pack") + pack + ".ut2";
      // Each pack holds its own 200000-byte map and the same Shared.utx, so both installs stage
      // and place a file of one name at once.
      std::ofstream(demo.Archives + "Pack" + pack + ".zip", std::ios::binary)
          << zipfixture::MakeZip({{map, std::string(200000, pack[0]), time}, {"Shared.utx", shared, time}});
    }
    const Pair p = RunTogether(demo, {"install", "PackA.zip"}, {"install", "PackB.zip"});
    EXPECT_EQ(p.first.status, 0) << p.first.err;
    EXPECT_EQ(p.second.status, 0) << p.second.err;
    const std::vector<std::string> lines = LogLines(demo);
    EXPECT_EQ(ArchivesRecorded(lines), (std::set<std::string>{"PackA.zip", "PackB.zip"}));
    // Each archive's record must list the shared file, even though both runs put it in place.
    for (const std::string& line : lines) EXPECT_NE(line.find("\tShared.utx\t"), std::string::npos) << line;
    ExpectRecordedFilesPresent(demo, lines);
    ExpectNothingStaged(demo);
    if (HasFailure()) break;
  }
}

TEST(TwoCorvanes, AWaitingInstallSaysForWhomAndStopsOnCtrlCHavingChangedNothing) {
  DemoFixture demo;
  // This test process is the other Corvane.
  runlock::RunLock held(demo.Home, "installing");
  ASSERT_TRUE(held.TryAcquire());
  CliProcess waiting = demo.Start({"install", "DM-Plain.zip"});
  const std::string expected =
      "Waiting for another Corvane to finish installing (process " + std::to_string(::getpid()) + ")...";
  // Until it says it waits; it cannot end before it is stopped.
  bool said = false;
  // Polls the error file every 10 ms, up to 6000 times (about a minute), until the waiting message
  // appears.
  for (int look = 0; look < 6000 && !said; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream err(waiting.errPath);
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    said = text.find(expected) != std::string::npos;
  }
  EXPECT_TRUE(said);
  ::kill(waiting.pid, SIGINT);
  const CliResult r = WaitCli(waiting);
  // Interrupted while waiting, the install fails with status 1, yet it still prints its closing
  // line after the waiting message.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(expected + "\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Installing Finnished."), std::string::npos) << r.err;
  EXPECT_TRUE(LogLines(demo).empty());
  EXPECT_EQ(GameFileNames(demo.Game).count("DM-Plain.ut2"), 0u);
  ExpectNothingStaged(demo);

  // Once the lock is free the same install goes through.
  held.Release();
  EXPECT_EQ(demo.Run({"install", "DM-Plain.zip"}).status, 0);
  EXPECT_EQ(ArchivesRecorded(LogLines(demo)), std::set<std::string>{"DM-Plain.zip"});
}
