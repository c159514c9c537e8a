// The rules of one entry: names, the record's order, the Smart Install
// table and putting a file in place without ever losing the old one.
#include <gtest/gtest.h>

#include "install/Installer.h"
#include "platform/Files.h"
#include "support/TestEnv.h"

using namespace installer;

TEST(InstallerRules, EntryNamesAreReducedToTheirLastComponent) {
  EXPECT_EQ(EntryFileName("Maps\\DM-A.ut2"), "DM-A.ut2");
  EXPECT_EQ(EntryFileName("a/b/c.utx"), "c.utx");
  EXPECT_EQ(EntryFileName("C:evil.u"), "evil.u");
  EXPECT_EQ(EntryFileName("..\\..\\x.int"), "x.int");
  EXPECT_FALSE(IsInstallableName(EntryFileName("dir\\..")));
  EXPECT_FALSE(IsInstallableName(""));
  EXPECT_FALSE(IsInstallableName("tab\tname.utx"));
  EXPECT_TRUE(IsInstallableName("ok name.utx"));
  EXPECT_TRUE(IsMapFile("X.UT2"));
  EXPECT_TRUE(IsMapFile("x.unr"));
  EXPECT_FALSE(IsMapFile("x.ut2x"));
}

TEST(InstallerRules, RecordPiecesPutTheFirstMapOrElseTheLastEntryInFront) {
  struct Case {
    std::vector<std::string> names;
    std::string expected;  // names only; the dates are "d"
  };
  const Case cases[] = {
      {{"A.utx", "B.utx", "M.ut2", "C.uax"}, "M.ut2|A.utx|B.utx|C.uax"},
      {{"M.unr", "N.ut2"}, "M.unr|N.ut2"},
      {{"A.utx", "B.uax", "C.u"}, "C.u|A.utx|B.uax"},
      {{"Only.txt"}, "Only.txt"},
  };
  for (const Case& c : cases) {
    std::string record = "arc.zip\tad\t";
    bool primary = false;
    for (size_t i = 0; i < c.names.size(); ++i)
      AddRecordPiece(record, primary, c.names[i], "d", i + 1 == c.names.size());
    // Rebuild the name order, dropping the archive's two fields.
    std::string names;
    std::string field;
    int index = 0;
    for (char ch : record) {
      if (ch != '\t') {
        field += ch;
        continue;
      }
      if (index % 2 == 0 && field != "arc.zip") names += (names.empty() ? "" : "|") + field;
      field.clear();
      ++index;
    }
    EXPECT_EQ(names, c.expected);
    EXPECT_TRUE(primary);
  }
}

TEST(InstallerRules, SmartInstallTable) {
  dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
  const dates::LocalTime entry = dates::FromParts(2003, 1, 2, 10, 20, 30);
  const std::string same = "01/02/2003 10:20:30";
  const std::string older = "01/02/2003 10:20:28";  // two seconds before the entry
  const std::string newer = "01/02/2003 10:20:32";
  struct Case {
    bool smart, older;
    std::string existing;
    Placement expected;
  };
  const Case cases[] = {
      {false, false, "", Placement::PlaceIfAbsent}, {false, false, older, Placement::PlaceIfAbsent},
      {false, true, newer, Placement::Replace},     {true, false, "", Placement::PlaceIfAbsent},
      {true, true, "", Placement::Replace},         {true, false, older, Placement::Replace},
      {true, false, same, Placement::Keep},         {true, false, newer, Placement::Keep},
      {true, true, newer, Placement::Replace},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecidePlacement(c.smart, c.older, c.existing, entry), c.expected)
        << c.smart << c.older << " " << c.existing;
  EXPECT_THROW(DecidePlacement(true, false, "not a date", entry), std::runtime_error);
}

TEST(InstallerRules, PlaceFileNeverLosesTheFileInTheGame) {
  TempDir dir;
  const std::string staged = dir / "Zips/T.utx", target = dir / "Textures/T.utx";
  WriteFile(target, "old");

  // Nothing staged: the old file stays, also when a replacement was due.
  EXPECT_FALSE(PlaceFile(staged, target, true));
  EXPECT_EQ(ReadFile(target), "old");

  // Not replacing: an existing file stays and the staged copy is not moved.
  WriteFile(staged, "new");
  EXPECT_FALSE(PlaceFile(staged, target, false));
  EXPECT_EQ(ReadFile(target), "old");

  // A replacement whose move fails leaves the old file.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Rename && path == target; });
  EXPECT_FALSE(PlaceFile(staged, target, true));
  files::SetFaultHook(nullptr);
  EXPECT_EQ(ReadFile(target), "old");

  EXPECT_TRUE(PlaceFile(staged, target, true));
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_FALSE(Exists(staged));

  // No folder is created in the game.
  WriteFile(staged, "x");
  EXPECT_FALSE(PlaceFile(staged, dir / "Missing/T.utx", false));
  EXPECT_FALSE(Exists(dir / "Missing"));
}

TEST(InstallerRules, Texts) {
  dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
  const std::string entry = ZipLogEntry("a.zip", -3, "Bad thing");
  EXPECT_EQ(entry.back(), '\0');
  EXPECT_EQ(entry.substr(10), std::string(" ZipFile:a.zip ErrorCode:-3 Message:Bad thing") + '\0');
  EXPECT_EQ(ZipErrorBoxText("a.zip", 2, "msg"),
            "a.zip encountered some errors.\nZip Erro Code: 2\nZip Error Message: msg");
  EXPECT_EQ(UnsupportedArchiveText("t.zip"), "t.zip is an unsusported archive format.");
}
