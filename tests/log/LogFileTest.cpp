// The install log read once per operation: whatever path a change takes
// (an append of one line or a whole write), the file must end up holding
// exactly what writing the whole list of lines gives, and an interrupted
// append must never leave a torn line behind.
#include "log/LogFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/TextLines.h"
#include "support/TestEnv.h"

using installlog::LogFile;

namespace {

const std::string kA = "DM-Alpha.ut2\t01/02/2003 10:20:30\tdm-alpha.zip\t02/03/2003\t";
const std::string kB = "CTF-Beta.ut2\t03/04/2003 11:00:00\tbeta.zip\t03/05/2003 12:00:00\t";
const std::string kC = "BR-Gamma.ut2\t04/04/2003 11:00:00\tgamma.zip\t04/05/2003 12:00:00\t";

// What the log held before this store appended: read it whole, add the
// line, write it whole.
std::string WrittenWhole(const std::string& before, const std::vector<std::string>& added, const TempDir& dir) {
  const std::string path = dir / "reference.log";
  files::DeleteFile(path);
  if (!before.empty()) WriteFile(path, before);
  for (const std::string& record : added) {
    std::vector<std::string> lines;
    if (files::FileExists(path)) lines = textlines::LoadFromFile(path);
    lines.push_back(record);
    textlines::SaveToFile(path, lines);
  }
  return ReadFile(path);
}

long long GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class LogFileTest : public ::testing::Test {
 protected:
  void TearDown() override { files::SetFaultHook(nullptr); }
  TempDir dir;
  std::string path = dir / "UT2K3Install.log";
};

}  // namespace

TEST_F(LogFileTest, AppendsGiveTheBytesOfAWholeWriteWhateverTheFileHeld) {
  const struct {
    const char* name;
    std::string before;  // empty: no file
  } cases[] = {
      {"no file", ""},
      {"plain lines", kA + "\r\n" + kB + "\r\n"},
      {"LF line ends", kA + "\n" + kB + "\n"},
      {"lone CR and no last line break", kA + "\r" + kB},
      {"byte-order mark", "\xEF\xBB\xBF" + kA + "\r\n"},
      {"text after a NUL", kA + "\r\n" + std::string(1, '\0') + "hidden\r\n"},
      {"empty lines", "\r\n\r\n" + kA + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir scratch;
    const std::string log = scratch / "UT2K3Install.log";
    if (!c.before.empty()) WriteFile(log, c.before);
    {
      LogFile file(log);
      file.Load();
      file.Append(kC);
      EXPECT_EQ(ReadFile(log), WrittenWhole(c.before, {kC}, scratch));
      file.Append(kB);
      EXPECT_EQ(ReadFile(log), WrittenWhole(c.before, {kC, kB}, scratch));
      EXPECT_EQ(file.Lines(), textlines::SplitLines(ReadFile(log)));
    }
    EXPECT_FALSE(Exists(LogFile::MarkerPath(log)));  // the appends are over
  }
}

TEST_F(LogFileTest, AChangeByAnotherOperationBetweenTwoAppendsIsKept) {
  installlog::SaveInstallLog(path, {kA});
  LogFile file(path);
  file.Load();
  file.Append(kB);
  // A renaming or a deletion rewrites the log meanwhile.
  installlog::SaveInstallLog(path, {"Renamed.ut2\t\tdm-alpha.zip\t\t", kB});
  file.Refresh();
  EXPECT_FALSE(file.HasSameRecord(kA));
  file.Append(kC);
  EXPECT_EQ(ReadFile(path), "Renamed.ut2\t\tdm-alpha.zip\t\t\r\n" + kB + "\r\n" + kC + "\r\n");
}

TEST_F(LogFileTest, AnAppendToAMissingLogNeverWritesOverALogMadeMeanwhile) {
  LogFile file(path);
  file.Load();  // no log yet
  // Another process makes the log between this one's look and its write.
  bool made = false;
  files::SetFaultHook([&](files::FileOp op, const std::string& p) {
    if (op == files::FileOp::Write && p == path && !made) {
      made = true;
      std::ofstream(path, std::ios::binary) << kA << "\r\n";
    }
    return false;
  });
  file.Append(kB);
  EXPECT_TRUE(made);
  EXPECT_EQ(ReadFile(path), kA + "\r\n" + kB + "\r\n");
  EXPECT_EQ(file.Lines(), (std::vector<std::string>{kA, kB}));
}

TEST_F(LogFileTest, SameRecordLooksAtTheLinesOfTheSameFirstFile) {
  installlog::SaveInstallLog(path, {kA + "More.utx\t01/02/2003 10:20:30\t", kB});
  LogFile file(path);
  file.Load();
  EXPECT_TRUE(file.HasSameRecord(kA));                                      // a longer line
  EXPECT_TRUE(file.HasSameRecord("ctf-beta.UT2\t03/04/2003 11:00:00\t"));   // case of the name
  EXPECT_FALSE(file.HasSameRecord("CTF-Beta.ut2\t03/04/2003 11:00:02\t"));  // another date
  EXPECT_FALSE(file.HasSameRecord(kC));
  file.Append(kC);
  EXPECT_TRUE(file.HasSameRecord(kC));
}

// The index of first fields grows as lines are added, and is made anew by a
// whole write; the lines handed out as strings follow every change.
TEST_F(LogFileTest, EveryLineStaysFoundAsTheLogGrowsAndIsRewritten) {
  auto record = [](int n, int date) {
    return "DM-Map" + std::to_string(n % 25) + ".ut2\t01/02/2003 10:20:" + std::to_string(10 + date) + "\tmap" +
           std::to_string(n) + ".zip\t\t";
  };
  installlog::SaveInstallLog(path, {record(0, 0), record(1, 0)});
  LogFile file(path);
  file.Load();
  EXPECT_EQ(file.Lines().size(), 2u);  // made before the appends
  std::vector<std::string> all = {record(0, 0), record(1, 0)};
  for (int n = 2; n < 60; ++n) {  // past several sizes of the index; names repeat with other dates
    file.Append(record(n, n / 25));
    all.push_back(record(n, n / 25));
  }
  EXPECT_EQ(file.Lines(), all);
  EXPECT_EQ(file.Lines(), textlines::SplitLines(ReadFile(path)));
  for (int n = 0; n < 60; ++n) EXPECT_TRUE(file.HasSameRecord(record(n, n / 25))) << n;
  EXPECT_FALSE(file.HasSameRecord(record(7, 5)));
  EXPECT_FALSE(file.HasSameRecord("DM-Map99.ut2\t01/02/2003 10:20:10\t"));

  file.Save({record(3, 0), record(40, 1)});
  EXPECT_EQ(file.Lines(), (std::vector<std::string>{record(3, 0), record(40, 1)}));
  EXPECT_TRUE(file.HasSameRecord(record(40, 1)));
  EXPECT_FALSE(file.HasSameRecord(record(4, 0)));
  file.Append(record(4, 0));
  EXPECT_TRUE(file.HasSameRecord(record(4, 0)));
  EXPECT_EQ(ReadFile(path), record(3, 0) + "\r\n" + record(40, 1) + "\r\n" + record(4, 0) + "\r\n");
}

TEST_F(LogFileTest, RemoveAndSaveWriteTheFileWhole) {
  WriteFile(path, kA + "\n" + kB + "\n" + kC);
  LogFile file(path);
  file.Load();
  file.Remove(kB);
  EXPECT_EQ(ReadFile(path), kA + "\r\n" + kC + "\r\n");
  file.Save({kC});
  EXPECT_EQ(ReadFile(path), kC + "\r\n");
  file.Append(kA);
  EXPECT_EQ(ReadFile(path), kC + "\r\n" + kA + "\r\n");
}

TEST_F(LogFileTest, AFailedAppendLeavesTheLogAsItWas) {
  installlog::SaveInstallLog(path, {kA});
  LogFile file(path);
  file.Load();
  file.Append(kB);  // the appends have begun
  files::SetFaultHook([&](files::FileOp op, const std::string& p) { return op == files::FileOp::Write && p == path; });
  EXPECT_THROW(file.Append(kC), files::FileError);
  EXPECT_EQ(ReadFile(path), kA + "\r\n" + kB + "\r\n");
  EXPECT_EQ(file.Lines(), (std::vector<std::string>{kA, kB}));
}

TEST_F(LogFileTest, ATornLineOfAGoneProcessIsCutByTheNextRead) {
  const std::string torn = kA + "\r\n" + kB + "\r\nBR-Gam";
  const struct {
    const char* name;
    std::string log;
    std::string marker;  // empty: no marker
    std::vector<std::string> lines;
    std::string after;
  } cases[] = {
      {"torn by a gone process", torn, std::to_string(GonePid()), {kA, kB}, kA + "\r\n" + kB + "\r\n"},
      {"whole first line torn", "DM-Al", std::to_string(GonePid()), {}, ""},
      {"finished append, marker left", kA + "\r\n", std::to_string(GonePid()), {kA}, kA + "\r\n"},
      {"no marker: a hand-typed last line", torn, "", {kA, kB, "BR-Gam"}, torn},
      {"a running process is appending", torn, std::to_string(::getpid()), {kA, kB, "BR-Gam"}, torn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.log);
    const std::string marker = LogFile::MarkerPath(path);
    if (!c.marker.empty()) WriteFile(marker, c.marker);
    std::vector<std::string> lines;
    installlog::LoadInstallLog(path, lines);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(ReadFile(path), c.after);
    EXPECT_EQ(Exists(marker), c.marker == std::to_string(::getpid()));
    files::DeleteFile(marker);
  }
}
