// Install runs driven through the main window: the worked cases of the
// installer, stopping, refused runs, bad archives and failures inside a run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "formats/ZipBuilder.h"
#include "install/InstallProgress.h"
#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "support/InstallStand.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"

namespace {

// Adding 2000 to a LocalTime moves it by two seconds in the records below (10:20:30 becomes
// 10:20:32, and 4000 gives 10:20:34), so sums on kEntryTime count milliseconds, while sums on
// Unix(...) count seconds.
const dates::LocalTime kEntryTime = dates::FromParts(2003, 1, 2, 10, 20, 30);
// The record's text for kEntryTime, month first; the two must change together or every expected
// record below breaks.
const std::string kEntryDate = "01/02/2003 10:20:30";

// File times are written and compared as Unix seconds, so every LocalTime, sums included, goes
// through here before it meets WriteFileWithTime or mtimeSec.
int64_t Unix(dates::LocalTime t) { return dates::ToUnixTime(t); }

// One entry handed to MakeZip; its time defaults to kEntryTime, so most specs can leave it out.
struct ZipEntrySpec {
  std::string name;  // a trailing "/" makes a folder entry
  std::string data;
  dates::LocalTime time = kEntryTime;
  // Passed through as the fixture item's fourth field; PlacedFilesMatchUnzipBytesAndDates sets it
  // on one entry, so not every compared entry is built the same way.
  bool stored = false;
};

// Each test starts on a game through StartOnGame and writes its archives into Archives, whose
// names the helpers resolve.
class InstallRunTest : public ::testing::Test, protected InstallStand {
 protected:
  void SetUp() override { StartOnGame(); }

  // Writes the archive under Archives and returns its full path; most callers go by the name alone
  // and drop the result.
  std::string Zip(const std::string& name, const std::vector<ZipEntrySpec>& entries) {
    std::vector<zipfixture::Item> items;
    for (const ZipEntrySpec& e : entries) items.push_back({e.name, e.data, Unix(e.time), e.stored});
    WriteFile(Archives / name, zipfixture::MakeZip(items));
    return Archives / name;
  }
  // Takes bare archive names, resolves them in Archives and hands them to InstallPaths in the
  // given order; the checks after each call read the game, the log and the dialogs at once.
  void Install(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const auto& n : names) paths.push_back(Archives / n);
    InstallPaths(paths);
  }
  // Lists the archive names in the grid, as the Archives view does.
  void ListArchives(const std::vector<std::string>& names) {
    // Two more rows than names: row 0 and one empty row after the last name are left untouched,
    // and names fill rows 1 to n.
    form->StringGrid1.SetRowCount(static_cast<int>(names.size()) + 2);
    for (size_t i = 0; i < names.size(); ++i) {
      // Column 0 gets a 1-based number and column 1 the name; the install handlers read column 1
      // of the selected Row.
      form->StringGrid1.SetCell(0, static_cast<int>(i) + 1, std::to_string(i + 1));
      form->StringGrid1.SetCell(1, static_cast<int>(i) + 1, names[i]);
    }
  }

  // The folder this process's runs stage into.
  std::string RunStaging() const { return app.Home / ("Zips/" + std::to_string(::getpid()) + "/"); }
};

}  // namespace

// Entry folders inside the archive don't decide where a file goes: AlphaB.utx, stored at the top,
// lands in Textures beside AlphaA.utx, and the backslash paths are read as folders.
TEST_F(InstallRunTest, OneMapAndTwoTexturesLandInTheirFoldersAndAreLoggedOnce) {
  Zip("dm-alpha.zip", {{"Textures\\AlphaA.utx", "texture a", kEntryTime},
                       {"Maps\\DM-Alpha.ut2", "the map", kEntryTime + 2000},
                       {"AlphaB.utx", "texture b", kEntryTime + 4000}});
  ListArchives({"dm-alpha.zip"});
  form->StringGrid1.Row = 1;
  // Goes through the menu handler, so the run is on a worker and must be waited for before
  // checking.
  form->InstallZip1Click();
  app.WaitForWorkers();

  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Alpha.ut2"), "the map");
  EXPECT_EQ(ReadFile(app.Game / "Textures/AlphaA.utx"), "texture a");
  EXPECT_EQ(ReadFile(app.Game / "Textures/AlphaB.utx"), "texture b");
  // The placed file takes its entry's time: kEntryTime + 2000, two seconds after kEntryTime.
  EXPECT_EQ(files::StatFile(app.Game / "Maps/DM-Alpha.ut2")->mtimeSec, Unix(kEntryTime + 2000));
  // Record layout: name TAB date TAB pairs, each ending in a TAB; the map leads with its own date,
  // the archive name and ArchiveDate follow, then the other entries in archive order.
  const std::string record = "DM-Alpha.ut2\t01/02/2003 10:20:32\tdm-alpha.zip\t" + ArchiveDate("dm-alpha.zip") +
                             "\tAlphaA.utx\t" + kEntryDate + "\tAlphaB.utx\t01/02/2003 10:20:34\t";
  EXPECT_EQ(Log(), std::vector<std::string>{record});
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
  // Both flags are back at zero once the run ends, which is what lets a later run start.
  EXPECT_EQ(form->InstallerState, 0);
  EXPECT_EQ(form->KeepInstalling, 0);
  EXPECT_TRUE(app.Dialogs.Messages.empty());
  EXPECT_TRUE(app.Dialogs.Errors.empty());
  // The staging folder stays, emptied of this archive's files.
  EXPECT_TRUE(files::DirectoryExists(app.Home / "Zips"));
  EXPECT_TRUE(files::ListDirectory(app.Home / "Zips").empty());
  // The unattended warning is logged, not shown; entries end with a zero byte.
  const std::string zipLog = ReadFile(app.Home / "ZipLog.log");
  // The ErrorCode appears only in ZipLog.log, never in a dialog, since Messages and Errors are
  // empty above.
  EXPECT_NE(zipLog.find(" ZipFile:dm-alpha.zip ErrorCode:10502 Message:"), std::string::npos);
  EXPECT_EQ(zipLog.back(), '\0');
  EXPECT_EQ(zipLog.find('\n'), std::string::npos);

  // Installing the unchanged archive again adds no record.
  form->InstallZip1Click();
  app.WaitForWorkers();
  EXPECT_EQ(Log().size(), 1u);
}

// third.zip has its map in third place, nomap.zip has none, and folders.zip holds only folder
// entries.
TEST_F(InstallRunTest, RecordOrderForMapPlacesAndFolderOnlyArchives) {
  Zip("third.zip", {{"A.utx", "a", kEntryTime},
                    {"B.uax", "b", kEntryTime},
                    {"DM-Third.ut2", "m", kEntryTime},
                    {"C.u", "c", kEntryTime}});
  Zip("nomap.zip", {{"A2.utx", "a", kEntryTime}, {"B2.uax", "b", kEntryTime}, {"Readme.txt", "r", kEntryTime}});
  Zip("folders.zip", {{"Maps/", "", kEntryTime}, {"Textures/", "", kEntryTime}});
  Install({"third.zip", "nomap.zip", "folders.zip"});

  const std::string d = kEntryDate;
  // With no map, the last entry, Readme.txt, takes the front place ahead of the archive name;
  // folders.zip's record holds just the archive and its date, since folder entries name no file.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "DM-Third.ut2\t" + d + "\tthird.zip\t" + ArchiveDate("third.zip") + "\tA.utx\t" + d +
                           "\tB.uax\t" + d + "\tC.u\t" + d + "\t",
                       "Readme.txt\t" + d + "\tnomap.zip\t" + ArchiveDate("nomap.zip") + "\tA2.utx\t" + d +
                           "\tB2.uax\t" + d + "\t",
                       "folders.zip\t" + ArchiveDate("folders.zip") + "\t",
                   }));
  // A .u file goes to System by its extension.
  EXPECT_EQ(ReadFile(app.Game / "System/C.u"), "c");
  EXPECT_EQ(ReadFile(app.Game / "Help/Readme.txt"), "r");  // the default folder
}

// Expected, per row: Smart Install alone replaces only the older game file; with both off every
// game file stays; Install Older replaces both, whatever Smart Install says.
TEST_F(InstallRunTest, SmartInstallAndInstallOlderDecideOverExistingFiles) {
  // Existing files: one dated later than the entry, one two seconds earlier.
  struct Case {
    bool smart, older;
    bool laterReplaced, earlierReplaced;
  };
  const Case cases[] = {
      {true, false, false, true},
      {false, false, false, false},
      {true, true, true, true},
      {false, true, true, true},
  };
  // New.utx has no game file, so every row must place it.
  Zip("pack.zip", {{"Later.utx", "archive", kEntryTime},
                   {"Earlier.utx", "archive", kEntryTime},
                   {"New.utx", "archive", kEntryTime}});
  for (const Case& c : cases) {
    // The game files are rewritten each pass because an earlier pass may have replaced them with
    // the archive's content.
    WriteFileWithTime(app.Game / "Textures/Later.utx", "game", Unix(kEntryTime) + 60);
    WriteFileWithTime(app.Game / "Textures/Earlier.utx", "game", Unix(kEntryTime) - 2);
    // Deleted so that each pass places New.utx anew instead of finding it from the pass before.
    files::DeleteFile(app.Game / "Textures/New.utx");
    form->Settings.SmartInstall = c.smart;
    form->Settings.InstallOlder = c.older;
    Install({"pack.zip"});
    SCOPED_TRACE(std::string("smart ") + (c.smart ? "on" : "off") + ", older " + (c.older ? "on" : "off"));
    EXPECT_EQ(ReadFile(app.Game / "Textures/Later.utx"), c.laterReplaced ? "archive" : "game");
    EXPECT_EQ(ReadFile(app.Game / "Textures/Earlier.utx"), c.earlierReplaced ? "archive" : "game");
    EXPECT_EQ(ReadFile(app.Game / "Textures/New.utx"), "archive");
    // The staging folder is left empty after each pass, whatever was kept or replaced.
    EXPECT_TRUE(files::ListDirectory(app.Home / "Zips").empty());
  }
  // Four runs of one unchanged archive still leave one record.
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(InstallRunTest, TheRunCountsPlacedKeptAndNotPlacedFilesAndBytes) {
  // Placed: the map and the new texture. Kept: a game file dated later than
  // its entry. Not placed: a sound whose folder is missing, a bad name.
  WriteFileWithTime(app.Game / "Textures/Kept.utx", "game", Unix(kEntryTime) + 60);
  // Without Sounds, Gone.uax has no folder; together with the ".." name that makes the two not
  // placed.
  std::filesystem::remove_all(app.Game / "Sounds");
  Zip("one.zip", {{"DM-Counted.ut2", "12345", kEntryTime}, {"New.utx", "123", kEntryTime}});
  Zip("two.zip", {{"Kept.utx", "archive", kEntryTime}, {"Gone.uax", "sound", kEntryTime}, {"..", "x", kEntryTime}});
  WriteFile(Archives / "three.zip", "no archive");  // done, nothing counted
  std::vector<InstallProgress> reports;
  form->OnInstallProgress = [&](const InstallProgress& p) { reports.push_back(p); };
  // three.zip is not an archive, yet it still counts toward archivesDone, 3 of 3.
  Install({"one.zip", "two.zip", "three.zip"});

  ASSERT_FALSE(reports.empty());
  const InstallProgress& end = reports.back();
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.archivesDone, 3);
  EXPECT_EQ(end.archivesTotal, 3);
  // Bytes written are those of the placed files only: 5 for DM-Counted.ut2 plus 3 for New.utx
  // gives 8.
  EXPECT_EQ(end.placed, 2);
  EXPECT_EQ(end.kept, 1);
  EXPECT_EQ(end.notPlaced, 2);
  EXPECT_EQ(end.bytesWritten, 8u);
  EXPECT_EQ(end.archivesLeft, 0);
  // The bar rose archive by archive and ends full, with the counts.
  EXPECT_EQ(reports.front().archivesDone, 0);
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].archivesDone, reports[i - 1].archivesDone);
  const StatusProgress& bar = form->StatusBar1.Progress;
  EXPECT_TRUE(bar.Visible);
  EXPECT_EQ(bar.Position, 3);
  EXPECT_EQ(bar.Maximum, 3);
  // The bar keeps the end counts as its text once the run is over.
  EXPECT_EQ(bar.Text, "2 files placed, 1 kept, 2 not placed.");
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
}

// Two entries that end in one name: only the later content, "second", reaches the game, and the
// record names the file twice.
TEST_F(InstallRunTest, TwoEntriesOfOneNamePlaceTheLaterContentOnceAndRecordBoth) {
  Zip("twice.zip", {{"a\\Same.utx", "first", kEntryTime}, {"b\\Same.utx", "second", kEntryTime + 2000}});
  Install({"twice.zip"});
  EXPECT_EQ(ReadFile(app.Game / "Textures/Same.utx"), "second");
  // No map here either, so the last entry, b\Same.utx, leads with its own date, 10:20:32, and the
  // first entry follows the archive with kEntryDate.
  EXPECT_EQ(Log(), std::vector<std::string>{"Same.utx\t01/02/2003 10:20:32\ttwice.zip\t" + ArchiveDate("twice.zip") +
                                            "\tSame.utx\t" + kEntryDate + "\t"});
}

// Five one-map archives, all listed, so InstallallZips1Click runs them in grid order.
TEST_F(InstallRunTest, StopDuringTheSecondOfFiveArchives) {
  std::vector<std::string> names;
  for (int i = 1; i <= 5; ++i) {
    names.push_back("a" + std::to_string(i) + ".zip");
    Zip(names.back(), {{"DM-" + std::to_string(i) + ".ut2", "map", kEntryTime}});
  }
  ListArchives(names);
  form->InstallallZips1Click();
  // Pumps the main queue until the status names the second archive, so the stop lands while a2.zip
  // is being installed.
  ASSERT_TRUE(app.Queue.PumpUntil([&] { return form->StatusBar1.Panels[0] == "Installing a2.zip (2 of 5)"; }));
  form->StopInstalling1Click();
  // The stop is shown at once, before the worker sees it.
  EXPECT_EQ(form->StatusBar1.Panels[0], "Stoping Installation...");
  app.WaitForWorkers();

  // The archive being installed when the stop came is finished and recorded (DM-2.ut2 exists), and
  // the run ends before a3.zip: two done, three left.
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
  EXPECT_EQ(form->StatusBar1.Progress.Position, 2);
  EXPECT_EQ(form->StatusBar1.Progress.Maximum, 5);
  EXPECT_EQ(form->StatusBar1.Progress.Text, "Stopped with 3 archives left: 2 files placed, 0 kept, 0 not placed.");
  EXPECT_EQ(Log().size(), 2u);
  EXPECT_TRUE(Exists(app.Game / "Maps/DM-2.ut2"));
  EXPECT_FALSE(Exists(app.Game / "Maps/DM-3.ut2"));
  EXPECT_EQ(form->InstallerState, 0);
}

// Starts a run of two archives directly, without the grid.
TEST_F(InstallRunTest, ASecondStartWhileARunGoesIsRefusedAndUndoesAStop) {
  Zip("one.zip", {{"DM-One.ut2", "1", kEntryTime}});
  Zip("two.zip", {{"DM-Two.ut2", "2", kEntryTime}});
  form->StartInstallRun({Archives / "one.zip", Archives / "two.zip"});
  // Waits for the worker to have set InstallerState before the stop and the second start are
  // tried.
  ASSERT_TRUE(app.Queue.PumpUntil([&] { return form->InstallerState == 1; }));
  form->StopInstalling1Click();
  // A start while a run is going starts no second run, yet it resets KeepInstalling to 1, so the
  // stop asked for above no longer holds.
  form->StartInstallRun({Archives / "two.zip"});  // refused: a run is going
  EXPECT_EQ(form->KeepInstalling, 1);
  // Only the first run's worker is active, which shows the refused start made none.
  ASSERT_TRUE(app.Queue.PumpUntil([] { return mainthread::ActiveWorkers() == 1; }));
  EXPECT_EQ(form->InstallerState, 1);  // the refused run left the flag alone
  app.WaitForWorkers();
  // Since the stop was undone, the first run goes on through two.zip: both maps land and both
  // archives are recorded.
  EXPECT_TRUE(Exists(app.Game / "Maps/DM-One.ut2"));
  EXPECT_TRUE(Exists(app.Game / "Maps/DM-Two.ut2"));
  EXPECT_EQ(Log().size(), 2u);
  EXPECT_TRUE(app.Dialogs.Messages.empty());
}

// The empty grid: nothing selected and nothing listed, so neither handler starts a worker.
TEST_F(InstallRunTest, NothingToInstall) {
  form->StringGrid1.Row = 1;
  form->InstallZip1Click();
  EXPECT_EQ(form->StatusBar1.Panels[0], "Select Archive to Install.");
  form->InstallallZips1Click();
  EXPECT_EQ(form->StatusBar1.Panels[0], "No Archives to Install.");
  EXPECT_EQ(mainthread::ActiveWorkers(), 0);
  // Stopping with no run going still sets the status text.
  form->StopInstalling1Click();
  EXPECT_EQ(form->StatusBar1.Panels[0], "Stoping Installation...");
}

TEST_F(InstallRunTest, BadArchivesAreReportedAndTheRunGoesOn) {
  // The first archive is plain text; the run reports it and goes on to the next.
  WriteFile(Archives / "text.zip", "just some text, not an archive");
  // A damaged entry: its compressed bytes are overwritten in the archive.
  Zip("damaged.zip", {{"Broken.utx", std::string(20000, 'x') + "tail", kEntryTime}, {"Fine.uax", "fine", kEntryTime}});
  std::string bytes = ReadFile(Archives / "damaged.zip");
  // Thirty bytes from offset 60 are flipped, inside Broken.utx's 20004 bytes of data near the
  // archive's start, so Broken.utx fails to inflate while Fine.uax stays readable.
  for (size_t i = 60; i < 90; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
  WriteFile(Archives / "damaged.zip", bytes);
  Zip("good.zip", {{"DM-Good.ut2", "good", kEntryTime}});
  // The game's copy of the damaged entry, and a stale staged copy from an
  // earlier run that must not stand in for it.
  WriteFileWithTime(app.Game / "Textures/Broken.utx", "game copy", Unix(kEntryTime) - 3600);
  // The staged copy sits where this process's run stages Broken.utx; the game must not receive it
  // in place of the damaged entry.
  WriteFile(RunStaging() + "Broken.utx", "stale");

  // What the window shows while each box is open: the status as of the
  // last repaint.
  std::string shownStatus;
  // Each repaint copies the status panel, so the message hook below sees what the window last
  // painted, not what the panel holds at that moment.
  form->OnRepaint = [&] { shownStatus = form->StatusBar1.Panels[0]; };
  std::vector<std::string> panelsAtMessages;
  app.Dialogs.OnMessage = [&](const std::string&) { panelsAtMessages.push_back(shownStatus); };
  Install({"text.zip", "damaged.zip", "good.zip"});

  ASSERT_GE(app.Dialogs.Messages.size(), 2u);
  EXPECT_EQ(
      app.Dialogs.Messages[0],
      "text.zip encountered some errors.\nZip Erro Code: 2\nZip Error Message: text.zip is an unsusported archive "
      "format.");
  // While text.zip's box is open, the window shows that archive's own error text.
  EXPECT_EQ(panelsAtMessages[0], "text.zip is an unsusported archive format.");
  // Only the start of the damaged archive's message is fixed, since its code and message come from
  // the damage.
  EXPECT_EQ(app.Dialogs.Messages[1].rfind("damaged.zip encountered some errors.\nZip Erro Code: ", 0), 0u);
  EXPECT_EQ(ReadFile(app.Game / "Textures/Broken.utx"), "game copy");
  EXPECT_EQ(ReadFile(app.Game / "Sounds/Fine.uax"), "fine");
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Good.ut2"), "good");
  // The damaged archive is still recorded; the text file is not.
  std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(installlog::RecordArchiveName(log[0]), "damaged.zip");
  EXPECT_EQ(installlog::RecordArchiveName(log[1]), "good.zip");
  // An archive that is not one gets no line in ZipLog.log.
  EXPECT_EQ(ReadFile(app.Home / "ZipLog.log").find("text.zip"), std::string::npos);
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
  // The repaint hook captures the local shownStatus by reference, so it is cleared before that
  // variable ends with the test.
  form->OnRepaint = nullptr;
}

TEST_F(InstallRunTest, AStagedFileThatCannotBeClearedIsNeverPlaced) {
  // A damaged entry is not extracted, so the staged copy an earlier run left
  // behind stays; when it cannot be deleted either, it must not stand in for
  // the entry.
  Zip("damaged.zip", {{"Broken.utx", std::string(20000, 'x') + "tail", kEntryTime}, {"Fine.uax", "fine", kEntryTime}});
  std::string bytes = ReadFile(Archives / "damaged.zip");
  for (size_t i = 60; i < 90; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
  WriteFile(Archives / "damaged.zip", bytes);
  WriteFileWithTime(app.Game / "Textures/Broken.utx", "game copy", Unix(kEntryTime) - 3600);
  const std::string staged = RunStaging() + "Broken.utx";
  WriteFile(staged, "stale");
  // Only deleting the staged Broken.utx fails; every other file operation goes through.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Delete && path == staged; });
  Install({"damaged.zip"});
  // The stale staged file, which could be neither extracted over nor deleted, never reaches the
  // game, while the healthy entry does.
  EXPECT_EQ(ReadFile(app.Game / "Textures/Broken.utx"), "game copy");
  EXPECT_EQ(ReadFile(app.Game / "Sounds/Fine.uax"), "fine");
}

// Parent steps, backslash parents, a leading slash and a drive prefix are all dropped: each file
// lands by its extension in its folder under the game.
TEST_F(InstallRunTest, EntryNamesNeverLeaveTheDesignatedFolders) {
  Zip("evil.zip", {{"../../Evil.utx", "1", kEntryTime},
                   {"..\\..\\Evil2.uax", "2", kEntryTime},
                   {"/abs/Evil3.u", "3", kEntryTime},
                   {"C:Evil4.int", "4", kEntryTime}});
  Install({"evil.zip"});
  EXPECT_EQ(ReadFile(app.Game / "Textures/Evil.utx"), "1");
  EXPECT_EQ(ReadFile(app.Game / "Sounds/Evil2.uax"), "2");
  EXPECT_EQ(ReadFile(app.Game / "System/Evil3.u"), "3");
  EXPECT_EQ(ReadFile(app.Game / "System/Evil4.int"), "4");
  EXPECT_FALSE(Exists(app.Game / "Evil.utx"));
  EXPECT_FALSE(Exists(app.Home / "Evil.utx"));
  // No file beginning with Evil appears in the home folder either.
  for (const auto& e : files::ListDirectory(app.Home.Path())) EXPECT_NE(e.name.rfind("Evil", 0), 0u) << e.name;
}

TEST_F(InstallRunTest, AReplacementThatFailsKeepsTheGamesFile) {
  Zip("pack.zip", {{"Tex.utx", "archive", kEntryTime}});
  WriteFileWithTime(app.Game / "Textures/Tex.utx", "game", Unix(kEntryTime) - 60);
  const std::string target = app.Game / "Textures/Tex.utx";
  // Renaming onto the game's file fails, so the replacement cannot take the game file's place.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Rename && path == target; });
  Install({"pack.zip"});
  // The game keeps its file, and the staged copy does not stay behind in Zips.
  EXPECT_EQ(ReadFile(target), "game");
  EXPECT_TRUE(files::ListDirectory(app.Home / "Zips").empty());
  // The entry is recorded all the same, and the failure is told with the
  // system's reason and the real folder.
  EXPECT_EQ(Log(),
            std::vector<std::string>{"Tex.utx\t" + kEntryDate + "\tpack.zip\t" + ArchiveDate("pack.zip") + "\t"});
  // One message lists the run's failures under one heading; the folder named is the game's real
  // Textures folder.
  EXPECT_EQ(app.Dialogs.Messages,
            std::vector<std::string>{"Installing met these problems:\npack.zip: Tex.utx was not installed in " +
                                     app.Game / "Textures/: Permission denied."});
}

TEST_F(InstallRunTest, AnUnwritableLogIsShownAndTheRunStillFinishes) {
  Zip("a.zip", {{"DM-A.ut2", "a", kEntryTime}});
  Zip("b.zip", {{"DM-B.ut2", "b", kEntryTime}});
  const std::string logPath = app.Home / "UT2K3Install.log";
  // Every write of the install log fails, for both archives.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Write && path == logPath; });
  Install({"a.zip", "b.zip"});
  // One message at the end names the failure of each archive.
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  // Two line breaks: the heading line, then one line per archive, each naming the log path.
  EXPECT_EQ(std::count(app.Dialogs.Messages[0].begin(), app.Dialogs.Messages[0].end(), '\n'), 2);
  EXPECT_NE(app.Dialogs.Messages[0].find(logPath), std::string::npos);
  // Without their records the archives are taken out of the game again, as
  // after a killed run, so the game stays in step with the log.
  EXPECT_FALSE(Exists(app.Game / "Maps/DM-B.ut2"));
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
  // The flag is cleared even though both records failed, which is why the next run below is not
  // refused.
  EXPECT_EQ(form->InstallerState, 0);
  files::SetFaultHook(nullptr);
  Install({"a.zip"});  // the next run is not refused
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(InstallRunTest, PlacedFilesMatchUnzipBytesAndDates) {
  // Compares against the system's unzip, so the test is skipped where unzip is missing.
  if (std::system("command -v unzip >/dev/null 2>&1") != 0) GTEST_SKIP() << "unzip is not installed";
  std::string map;
  // 200000 bytes that repeat only every 251, so the map's compressed data isn't a single trivial
  // run.
  for (int i = 0; i < 200000; ++i) map += static_cast<char>((i * 7919) % 251);
  // The times use even seconds, since ZIP entry times are kept to two seconds; the texture is a
  // stored entry and ReadMe.txt ends in CR LF, so neither compression nor line-end conversion may
  // alter bytes.
  Zip("real.zip", {{"Maps/DM-Real.ut2", map, dates::FromParts(2004, 7, 8, 9, 10, 12)},
                   {"Textures/Real.utx", std::string(5000, 'r'), dates::FromParts(2001, 12, 31, 23, 59, 58), true},
                   {"Help/ReadMe.txt", "read me\r\n", dates::FromParts(2003, 3, 3)}});
  Install({"real.zip"});
  TempDir unzipped;
  // -j drops the entry folders, so all three files land directly in the temporary folder for
  // comparison by name.
  const std::string command = "unzip -o -j -qq '" + Archives / "real.zip" + "' -d '" + unzipped.Path() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::pair<std::string, std::string> files[] = {
      {"DM-Real.ut2", "Maps"}, {"Real.utx", "Textures"}, {"ReadMe.txt", "Help"}};
  for (const auto& [name, folder] : files) {
    const std::string placed = app.Game / (folder + "/" + name);
    EXPECT_EQ(ReadFile(placed), ReadFile(unzipped.Path() + name)) << name;
    // The placed file's time must equal what unzip set on its copy of the same entry.
    EXPECT_EQ(files::StatFile(placed)->mtimeSec, files::StatFile(unzipped.Path() + name)->mtimeSec) << name;
  }
  // And the map's time is also pinned to its entry's own date, apart from unzip.
  EXPECT_EQ(files::StatFile(app.Game / "Maps/DM-Real.ut2")->mtimeSec, Unix(dates::FromParts(2004, 7, 8, 9, 10, 12)));
}

namespace {

// The message at the end of a run, or empty when there was none.
std::string RunMessage(const ScriptedDialogs& dialogs) {
  // Finds the first message that starts with the run's heading, skipping error boxes and other
  // messages shown on the way.
  for (const std::string& m : dialogs.Messages)
    if (m.rfind("Installing met these problems:", 0) == 0) return m;
  return {};
}

}  // namespace

TEST_F(InstallRunTest, AFullStagingFolderIsToldAsSuchAndTheEntryIsStillRecorded) {
  Zip("pack.zip", {{"DM-Full.ut2", "map", kEntryTime}});
  const std::string staging = RunStaging();
  // The injected errno is ENOSPC, and the hook makes every write under this process's staging
  // folder fail with it.
  files::SetInjectedErrno(ENOSPC);
  files::SetFaultHook([&](files::FileOp op, const std::string& path) {
    return op == files::FileOp::Write && path.rfind(staging, 0) == 0;
  });
  Install({"pack.zip"});
  EXPECT_FALSE(Exists(app.Game / "Maps/DM-Full.ut2"));
  ASSERT_EQ(Log().size(), 1u);
  // The entry is recorded although it was never placed; only the start of the record is fixed, the
  // archive's date following.
  EXPECT_EQ(Log()[0].rfind("DM-Full.ut2\t" + kEntryDate + "\tpack.zip\t", 0), 0u);
  // The failure names the game's Maps folder as the target and the staging folder, by its path, as
  // what is full.
  EXPECT_NE(RunMessage(app.Dialogs)
                .find("\npack.zip: DM-Full.ut2 was not installed in " + app.Game / "Maps/: the staging folder " +
                      staging + " is full."),
            std::string::npos);
  EXPECT_FALSE(form->LastOutcome.Succeeded());
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
}

TEST_F(InstallRunTest, WithoutAGameOrWithAnUnreadableLogNothingIsPlacedOrRecorded) {
  Zip("pack.zip", {{"DM-Stop.ut2", "map", kEntryTime}});
  const std::string logPath = app.Home / "UT2K3Install.log";

  // With no game root the run refuses at the start: nothing is placed and the log is not even
  // created.
  form->GameEnv.GameRoot.clear();
  Install({"pack.zip"});
  EXPECT_EQ(RunMessage(app.Dialogs), "Installing met these problems:\nNo game was found: nothing was installed.");
  EXPECT_FALSE(Exists(logPath));
  EXPECT_FALSE(form->LastOutcome.Succeeded());

  form->GameEnv.GameRoot = app.Game.Path();
  app.Dialogs.Messages.clear();
  // An existing log in the record format with empty dates, which must come through the failed read
  // unchanged.
  WriteFile(logPath, "Old.ut2\t\told.zip\t\t\r\n");
  // Reading the log fails, so the run cannot know what is installed and places nothing.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Read && path == logPath; });
  Install({"pack.zip"});
  EXPECT_EQ(RunMessage(app.Dialogs).rfind("Installing met these problems:\nThe install log cannot be read", 0), 0u);
  EXPECT_NE(RunMessage(app.Dialogs).find(logPath), std::string::npos);
  files::SetFaultHook(nullptr);
  // The read fault is cleared first, so this read checks the log's text, which the refused run
  // left as it was.
  EXPECT_EQ(ReadFile(logPath), "Old.ut2\t\told.zip\t\t\r\n");

  // Neither Maps nor this run's staging area received anything from either refused run.
  for (const std::string& folder : {app.Game / "Maps/", app.Home / "Zips/"})
    EXPECT_TRUE(files::ListDirectory(folder).empty()) << folder;
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
}

// The record names every entry of the archive, whether the run placed it,
// kept the game's newer file, or could not place it; the log view tells
// which of them are in the game.
TEST_F(InstallRunTest, TheRecordNamesEveryEntryPlacedOrNot) {
  // Four entries: Failed.uax will fail on rename, DM-Rec.ut2 is placed, Kept.utx stays as the
  // newer game file, and NoFolder.u has no System folder.
  Zip("pack.zip", {{"Failed.uax", "archive", kEntryTime},
                   {"DM-Rec.ut2", "archive", kEntryTime},
                   {"Kept.utx", "archive", kEntryTime},
                   {"NoFolder.u", "archive", kEntryTime}});
  WriteFileWithTime(app.Game / "Textures/Kept.utx", "game", Unix(kEntryTime) + 60);
  std::filesystem::remove_all(app.Game / "System");
  const std::string failing = app.Game / "Sounds/Failed.uax";
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Rename && path == failing; });
  // An archive that passes the test but whose directory cannot be read.
  Zip("unreadable.zip", {{"DM-Lost.ut2", "lost", kEntryTime}});
  std::string bytes = ReadFile(Archives / "unreadable.zip");
  // The last central directory signature, the single entry's, is overwritten: the archive still
  // passes the test, but its directory can't be read.
  bytes.replace(bytes.rfind(std::string("PK\1\2", 4)), 4, "XXXX");
  WriteFile(Archives / "unreadable.zip", bytes);
  Install({"pack.zip", "unreadable.zip"});

  // Every entry of pack.zip is in its record, placed or not, while unreadable.zip gets no record
  // at all.
  EXPECT_EQ(Log(), std::vector<std::string>{"DM-Rec.ut2\t" + kEntryDate + "\tpack.zip\t" + ArchiveDate("pack.zip") +
                                            "\tFailed.uax\t" + kEntryDate + "\tKept.utx\t" + kEntryDate +
                                            "\tNoFolder.u\t" + kEntryDate + "\t"});
  EXPECT_EQ(ReadFile(app.Game / "Textures/Kept.utx"), "game");
  const std::string message = RunMessage(app.Dialogs);
  EXPECT_NE(message.find("pack.zip: Failed.uax was not installed in " + app.Game / "Sounds/: Permission denied."),
            std::string::npos);
  EXPECT_NE(
      message.find("pack.zip: NoFolder.u was not installed in " + app.Game / "System/: the folder does not exist."),
      std::string::npos);
  // Folder failures and rename failures are each told with their reason, and the unreadable
  // archive has its own line.
  EXPECT_NE(message.find("unreadable.zip: nothing could be read from the archive."), std::string::npos);
  EXPECT_TRUE(files::ListDirectory(app.Home / "Zips").empty());

  // The fault is cleared so that the log view reads the game's files as they are.
  files::SetFaultHook(nullptr);
  // Opening the log tab fills TreeView1 on a worker, so the test waits before reading it.
  form->SelectTab(kTabInstallLog);
  app.WaitForWorkers();
  ASSERT_EQ(form->TreeView1.Items.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> installed = {
      {"DM-Rec.ut2", "true"}, {"Failed.uax", "false"}, {"Kept.utx", "false"}, {"NoFolder.u", "false"}};
  ASSERT_EQ(form->TreeView1.Items[0].Children.size(), installed.size());
  for (size_t i = 0; i < installed.size(); ++i) {
    // Selecting each child and calling TreeView1Change sets Label7 to whether that file is in the
    // game; only DM-Rec.ut2 reads "true".
    form->TreeView1.Selected = {0, static_cast<int>(i)};
    form->TreeView1Change();
    EXPECT_EQ(form->TreeView1.Items[0].Children[i].Text, installed[i].first);
    EXPECT_EQ(form->Label7, installed[i].second) << installed[i].first;
  }
}

TEST_F(InstallRunTest, EntriesThatCannotBeInstalledLeaveNothingBehindAndAreNamed) {
  // The real map the link entry would otherwise put its place on.
  WriteFileWithTime(app.Game / "Maps/DM-Link.ut2", "the real map", Unix(kEntryTime) - 3600);
  using zipfixture::RawEntry;
  RawEntry link{"Maps/DM-Link.ut2", "../../../etc/passwd"};
  link.madeBy = 0x0314;
  // A Unix host and symbolic-link mode bits, so the entry is a link whose target points out of the
  // game.
  link.externalAttributes = 0120777u << 16;
  WriteFile(Archives / "odd.zip", zipfixture::MakeRawZip({{"Bad\tName.utx", "tab"},
                                                          {"Line\nBreak.utx", "lf"},
                                                          {"Carriage\rReturn.utx", "cr"},
                                                          link,
                                                          {"Good.utx", "good"}}));
  Install({"odd.zip"});

  // The game's map is untouched and is not turned into a link.
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Link.ut2"), "the real map");
  EXPECT_FALSE(std::filesystem::is_symlink(app.Game / "Maps/DM-Link.ut2"));
  EXPECT_EQ(ReadFile(app.Game / "Textures/Good.utx"), "good");
  EXPECT_TRUE(files::ListDirectory(app.Home / "Zips").empty());
  const std::string message = RunMessage(app.Dialogs);
  // Each control character in a name is shown as a tag in the message; the link is named by its
  // stored name with a backslash.
  for (const char* line : {"odd.zip: Bad<TAB>Name.utx was skipped: its name holds a TAB or a line break.",
                           "odd.zip: Line<LF>Break.utx was skipped: its name holds a TAB or a line break.",
                           "odd.zip: Carriage<CR>Return.utx was skipped: its name holds a TAB or a line break.",
                           "odd.zip: Maps\\DM-Link.ut2 was skipped: it is a symbolic link."})
    EXPECT_NE(message.find(line), std::string::npos) << line;
  // The link is an entry of the archive and joins its record, its map at
  // the front; a name the log cannot hold stays out.
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 1u);
  std::vector<std::string> names;
  // Only DM-Link.ut2 and Good.utx are named beside the archive: the names with TAB, LF or CR are
  // left out of the record.
  installlog::RecordFileList(log[0], names, true);
  EXPECT_EQ(names, (std::vector<std::string>{"DM-Link.ut2", "odd.zip", "Good.utx"}));
}

TEST_F(InstallRunTest, BombsAreRefusedBeforeAnythingIsWritten) {
  using zipfixture::RawEntry;
  // Shared.utx points at the data of entry 0, so the two entries overlap in the archive.
  RawEntry shared{"Shared.utx", std::string(100, 's')};
  shared.sharesDataOf = 0;
  WriteFile(Archives / "overlap.zip", zipfixture::MakeRawZip({{"DM-Bomb.ut2", std::string(100, 'b')}, shared}));
  // Two 5000-byte entries; the free-space cases below allow one byte too few.
  Zip("big.zip", {{"DM-Big.ut2", std::string(5000, 'b'), kEntryTime}, {"Big.utx", std::string(5000, 't'), kEntryTime}});
  const std::string staging = RunStaging();
  struct Case {
    const char* archive;
    // An empty smallFolder matches no folder, so the overlap case runs with plenty of space
    // everywhere.
    std::string smallFolder;  // the folder whose free space is faked
    uint64_t freeBytes;
    std::string expected;
  };
  // Big.utx at 5000 bytes against 4999 free in Textures is refused by one byte; both files, 10000
  // bytes, against 9999 free for staging likewise.
  const Case cases[] = {
      {"overlap.zip", "", 0, "overlap.zip was refused: the data of Shared.utx overlaps another entry's."},
      {"big.zip", app.Game / "Textures/", 4999,
       "big.zip was refused: Big.utx (5000 bytes) is larger than the free space of " + app.Game / "Textures/."},
      {"big.zip", staging, 9999,
       "big.zip was refused: its files (10000 bytes) are larger than the free space of the staging folder " + staging +
           "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    app.Dialogs.Messages.clear();
    // Every folder but the one named reports 2^40 free bytes, so only that folder's check can
    // refuse.
    files::SetFreeSpaceHook([&](const std::string& folder) -> std::optional<uint64_t> {
      if (folder == c.smallFolder) return c.freeBytes;
      return uint64_t{1} << 40;
    });
    Install({c.archive});
    EXPECT_EQ(RunMessage(app.Dialogs), "Installing met these problems:\n" + c.expected);
    // Each refusal comes before anything is written: staging stays empty, no file is placed and no
    // record is made.
    EXPECT_TRUE(files::ListDirectory(staging).empty());
    for (const char* placed : {"Maps/DM-Bomb.ut2", "Textures/Shared.utx", "Maps/DM-Big.ut2", "Textures/Big.utx"})
      EXPECT_FALSE(Exists(app.Game / placed)) << placed;
    EXPECT_TRUE(Log().empty());
  }
}

TEST_F(InstallRunTest, SelfExtractingArchiveWithUnadjustedOffsetsAndAUtf8Name) {
  using zipfixture::RawEntry;
  // A UTF-8 name with no UTF-8 flag set, which must still be read and placed as UTF-8.
  RawEntry map{"Maps/DM-Caf\xc3\xa9.ut2", "café map"};
  map.madeBy = 0x0314;  // Info-ZIP on Unix: UTF-8 without the flag
  zipfixture::RawOptions options;
  // A 4002-byte executable head before the archive, whose offsets do not count it.
  options.prefix = std::string("MZ") + std::string(4000, '\x90');
  options.offsetsLeaveOutPrefix = true;
  WriteFile(Archives / "cafe.exe", zipfixture::MakeRawZip({map, {"Cafe.utx", "texture"}}, options));
  Install({"cafe.exe"});
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Caf\xc3\xa9.ut2"), "café map");
  EXPECT_EQ(ReadFile(app.Game / "Textures/Cafe.utx"), "texture");
  ASSERT_EQ(Log().size(), 1u);
  // The record keeps the name in UTF-8 and puts the map first.
  EXPECT_EQ(Log()[0].rfind("DM-Caf\xc3\xa9.ut2\t", 0), 0u);
  EXPECT_TRUE(app.Dialogs.Messages.empty());
}

TEST_F(InstallRunTest, AnInstallRunClearsOnlyTheTemporaryFilesOfEndedProcesses) {
  // 2147483000 is beyond any process id the system hands out.
  const std::string dead = ".corvane-tmp-2147483000-";
  // This process's own prefix, whose files must survive the run.
  const std::string live = files::TempPrefix();
  // Leftovers of the ended process in the home folder, in Zips, in its per-id staging folder and
  // in the game's folders, at the top level included.
  const std::vector<std::string> leftovers{
      app.Home / (dead + "4-Settings.ini"),        app.Home / ("Zips/" + dead + "zip-ab12Cd"),
      app.Home / "Zips/2147483000/DM-Half.ut2",    app.Game / ("Maps/" + dead + "0-DM-Half.ut2"),
      app.Game / ("Textures/" + dead + "9-T.utx"), app.Game / (dead + "1-x")};
  // Names beside the leftovers that the run must leave alone, among them this process's own
  // temporary file and a user's map.
  const std::vector<std::string> kept{app.Home / ".corvane-tmp-notes.txt", app.Home / (live + "7-Settings.ini"),
                                      app.Game / "Maps/.corvane-tmp-12-", app.Game / "Maps/DM-User.ut2",
                                      app.Home / ".corvane-tmp-x1-y"};
  for (const auto& path : leftovers) WriteFile(path, "half");
  for (const auto& path : kept) WriteFile(path, "keep");
  Zip("pack.zip", {{"DM-New.ut2", "map", kEntryTime}});
  Install({"pack.zip"});
  for (const auto& path : leftovers) EXPECT_FALSE(Exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(Exists(path)) << path;
  // The staging folder of a run whose process is gone goes with its files.
  EXPECT_FALSE(files::DirectoryExists(app.Home / "Zips/2147483000"));
  EXPECT_TRUE(Exists(app.Game / "Maps/DM-New.ut2"));
}
