/*
 * Checks the install log: CR LF lines with one tab-ended record per install, holding the map, the
 * archive and each installed file, each followed by its date. Lookups ignore ASCII case, match a
 * prefix of the relevant field, use the oldest matching line and treat a missing log as empty.
 * Writes either finish or leave the previous log whole; a fault hook makes them fail, and TearDown
 * clears it. Dates are written in the user's format, and HasSameRecord compares records by parsed
 * date, so a log written under another date format still matches.
 */
#include "log/InstallLog.h"

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "support/TestEnv.h"

using namespace installlog;

namespace {

class InstallLogTest : public ::testing::Test {
 protected:
  void SetUp() override { dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"}); }
  void TearDown() override { files::SetFaultHook(nullptr); }
  TempDir dir;
  // Every test uses a log in its own temporary folder, so tests never share a log.
  std::string log = dir / "UT2K3Install.log";
};

// The fields are map, its date, archive, its date, then each further file and its date, each
// ending in a tab.
const std::string kRecordA =
    "DM-Alpha.ut2\t01/02/2003 10:20:30\tdm-alpha.zip\t02/03/2003\tAlpha.utx\t01/02/2003 10:20:32\t";
const std::string kRecordB =
    "CTF-Beta.ut2\t03/04/2003 11:00:00\tbeta.exe\t03/05/2003 12:00:00\tBetaTex.utx\t03/04/2003 11:00:02\t";

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  LoadInstallLog(path, lines);
  return lines;
}

}  // namespace

TEST_F(InstallLogTest, MissingFileReadsAsEmptyAndIsCreatedByTheFirstChange) {
  std::vector<std::string> lines{"kept"};
  LoadInstallLog(log, lines);
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});  // unchanged without a file
  EXPECT_EQ(FindFileRecord(log, "DM-Alpha"), "");
  EXPECT_EQ(FindArchiveRecord(log, "dm-alpha.zip"), "");
  EXPECT_EQ(CountRecordsContaining(log, "Alpha"), 0);
  EXPECT_EQ(RecordedFileDate(log, "dm-alpha.zip", "Alpha.utx"), "");

  // Removing from a missing log creates it empty; appending then adds the record with a CR LF
  // ending.
  RemoveLogRecord(log, kRecordA);
  ASSERT_TRUE(Exists(log));
  EXPECT_EQ(ReadFile(log), "");

  AppendLogRecord(log, kRecordA);
  EXPECT_EQ(ReadFile(log), kRecordA + "\r\n");
}

TEST_F(InstallLogTest, LookupsUseTheOldestMatchingLineAndPrefixes) {
  const std::string newerA = "DM-Alpha.ut2\t05/06/2003 10:20:30\tdm-alpha.zip\t05/06/2003\t";
  // newerA repeats kRecordA's map and archive, so lookups show which of the two is found.
  SaveInstallLog(log, {kRecordA, kRecordB, newerA});

  EXPECT_EQ(FindFileRecord(log, "dm-ALPHA.UT2"), kRecordA);  // ASCII case ignored
  EXPECT_EQ(FindFileRecord(log, "DM-Al"), kRecordA);         // a prefix, not a field
  EXPECT_EQ(FindFileRecord(log, ""), kRecordA);              // empty matches the first line
  EXPECT_EQ(FindFileRecord(log, "Alpha.utx"), "");
  EXPECT_EQ(FindArchiveRecord(log, "DM-ALPHA"), kRecordA);
  EXPECT_EQ(FindArchiveRecord(log, "beta.exe"), kRecordB);
  // FindArchiveRecord looks only at the archive field, so the map's name finds nothing.
  EXPECT_EQ(FindArchiveRecord(log, "DM-Alpha.ut2"), "");  // field 1 is not searched

  // RecordedFileDate finds a file's date within the archive's record, the map included, ignoring
  // case.
  EXPECT_EQ(RecordedFileDate(log, "dm-alpha.zip", "alpha.UTX"), "01/02/2003 10:20:32");
  EXPECT_EQ(RecordedFileDate(log, "dm-alpha.zip", "DM-Alpha.ut2"), "01/02/2003 10:20:30");
  EXPECT_EQ(RecordedFileDate(log, "dm-alpha.zip", "Other.utx"), "");

  // Removing the newer record by its text leaves the older one.
  RemoveLogRecord(log, "dm-alpha.UT2\t05/06/2003 10:20:30\tDM-ALPHA.zip\t05/06/2003\t");
  EXPECT_EQ(Lines(log), (std::vector<std::string>{kRecordA, kRecordB}));
  // Removing text that matches no line leaves the log as it was.
  RemoveLogRecord(log, "not there");
  EXPECT_EQ(Lines(log), (std::vector<std::string>{kRecordA, kRecordB}));
}

TEST_F(InstallLogTest, CountRecordsContainingSearchesWholeLinesIgnoringCase) {
  SaveInstallLog(log, {kRecordA, kRecordB, "Stuff.ut2\t\tx.zip\t\tMyAlpha.utx\t\t"});
  // The whole line is searched, so "alpha.utx" also counts inside "MyAlpha.utx"; an empty search
  // counts nothing.
  EXPECT_EQ(CountRecordsContaining(log, "alpha.utx"), 2);  // also inside a longer name
  EXPECT_EQ(CountRecordsContaining(log, "BETA"), 1);
  EXPECT_EQ(CountRecordsContaining(log, "2003"), 2);  // date fields count too
  EXPECT_EQ(CountRecordsContaining(log, ""), 0);
}

TEST_F(InstallLogTest, RecordFieldsAndFileLists) {
  // The archive is the third field; a line without tabs has none.
  EXPECT_EQ(RecordArchiveName(kRecordA), "dm-alpha.zip");
  EXPECT_EQ(RecordArchiveName("no tabs"), "");
  // Text after the last tab is not a field.
  EXPECT_EQ(SplitRecordFields("a\tb\ttrailing"), (std::vector<std::string>{"a", "b"}));

  struct Case {
    std::string record;
    bool keepArchive;
    std::vector<std::string> expected;
  };
  // The cases show the archive left out for the .zip records unless keepArchive is set, while
  // beta.exe stays listed. The lone "only.zip" is kept too.
  const Case cases[] = {
      {kRecordA, false, {"DM-Alpha.ut2", "Alpha.utx"}},
      {kRecordA, true, {"DM-Alpha.ut2", "dm-alpha.zip", "Alpha.utx"}},
      {"M.ut2\t\tPACK.ZIP\t\t", false, {"M.ut2"}},
      {kRecordB, false, {"CTF-Beta.ut2", "beta.exe", "BetaTex.utx"}},
      {"", false, {}},
      {"only.zip\t", false, {"only.zip"}},  // a single entry is never dropped
  };
  for (const Case& c : cases) {
    // RecordFileList appends to the list, so the "before" entry must stay first.
    std::vector<std::string> list{"before"};
    RecordFileList(c.record, list, c.keepArchive);
    std::vector<std::string> expected{"before"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(list, expected) << c.record;
  }
}

TEST_F(InstallLogTest, HandEditedLogsStillWorkOnTheirWellFormedLines) {
  // Blank lines, a line without tabs and a half record are passed over by lookups but kept when
  // the log is rewritten.
  WriteFile(log, "\njunk without tabs\n" + kRecordA + "\n\nhalf\tline\n" + kRecordB + "\n");
  EXPECT_EQ(FindFileRecord(log, "CTF-Beta"), kRecordB);
  EXPECT_EQ(FindArchiveRecord(log, "beta"), kRecordB);
  EXPECT_EQ(RecordedFileDate(log, "beta.exe", "BetaTex.utx"), "03/04/2003 11:00:02");
  AppendLogRecord(log, "New.ut2\t\tnew.zip\t\t");
  // LF-only line ends are rewritten as CR LF; the lines themselves stay.
  EXPECT_EQ(ReadFile(log), "\r\njunk without tabs\r\n" + kRecordA + "\r\n\r\nhalf\tline\r\n" + kRecordB +
                               "\r\nNew.ut2\t\tnew.zip\t\t\r\n");
}

TEST_F(InstallLogTest, AFailedWriteLeavesThePreviousLogWhole) {
  SaveInstallLog(log, {kRecordA, kRecordB});
  const std::string before = ReadFile(log);
  // Every write to the log fails, so both changes must throw and leave the bytes read before them.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Write && path == log; });
  EXPECT_THROW(AppendLogRecord(log, "X.ut2\t\tx.zip\t\t"), files::FileError);
  EXPECT_THROW(RemoveLogRecord(log, kRecordA), files::FileError);
  EXPECT_EQ(ReadFile(log), before);
}

TEST_F(InstallLogTest, FileDateTextIsTheLastWriteTimeAtTwoSeconds) {
  EXPECT_EQ(FileDateText(dir / "missing"), "");
  const int64_t t = dates::ToUnixTime(dates::FromParts(2003, 2, 1, 13, 14, 15));
  WriteFileWithTime(dir / "a.utx", "x", t);
  // Written at 13:14:15, the date reads back as 13:14:14, because it is taken at two-second steps.
  EXPECT_EQ(FileDateText(dir / "a.utx"), "02/01/2003 13:14:14");
  const int64_t midnight = dates::ToUnixTime(dates::FromParts(2003, 2, 1));
  WriteFileWithTime(dir / "b.utx", "x", midnight + 1);
  // One second past midnight falls to 00:00:00 at two-second steps, so only the date is shown.
  EXPECT_EQ(FileDateText(dir / "b.utx"), "02/01/2003");  // the time is left out at 00:00:00
  // DateText parses back to the value it came from.
  auto parsed = dates::ParseDateText(FileDateText(dir / "a.utx"));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, dates::FromParts(2003, 2, 1, 13, 14, 14));
}

namespace {

TEST_F(InstallLogTest, ARecordWrittenUnderAnotherLocaleIsTheSameRecord) {
  // Written while the dates were ISO; read now with month-first dates.
  SaveInstallLog(log, {"DM-A.ut2\t2003-01-05 13:04:02\ta.zip\t2003-01-06\tA.utx\t2003-01-05 13:04:04\t"});
  EXPECT_TRUE(HasSameRecord(log, "DM-A.ut2\t01/05/2003 13:04:02\ta.zip\t01/06/2003\tA.utx\t01/05/2003 13:04:04\t"));
  EXPECT_TRUE(HasSameRecord(log, "dm-a.ut2\t01/05/2003 13:04:02\t"));  // the beginning of a line, as before
  // The rejected records differ in the archive's date, in the archive's name, or in a date that
  // does not parse.
  for (const char* other :
       {"DM-A.ut2\t01/05/2003 13:04:02\ta.zip\t01/07/2003\tA.utx\t01/05/2003 13:04:04\t",
        "DM-A.ut2\t01/05/2003 13:04:02\tb.zip\t01/06/2003\t", "DM-A.ut2\tnot a date\ta.zip\t01/06/2003\t"})
    EXPECT_FALSE(HasSameRecord(log, other)) << other;
}

}  // namespace
