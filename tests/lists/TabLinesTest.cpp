/*
 * Checks the tab-line helpers that turn folders and lists of "name, size, date" lines into the
 * lists the views show. ListFolder lists plain files only, with sizes and local dates in the user
 * formats set before each test; it appends to the given list and skips names holding a tab or a
 * line break. KeepFileTypeMaps keeps only lines whose names start with a type from a settings
 * file. FilterByExtensions and LineFileName look only at the text before the first tab. Each test
 * gets its own temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "lists/TabLines.h"
#include "platform/LocalDates.h"
#include "support/TestEnv.h"

namespace {

using Lines = std::vector<std::string>;

class TabLinesTest : public ::testing::Test {
 protected:
  // Month-first dates with a 24-hour time, so the expected date text below is fixed whatever the
  // machine's locale.
  void SetUp() override { dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"}); }
  TempDir dir;
};

Lines Sorted(Lines lines) {
  // ListFolder gives no order, so results are sorted before comparing.
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

TEST_F(TabLinesTest, ListFolderListsFilesOnlyWithNameSizeAndLocalDate) {
  const int64_t afternoon = dates::ToUnixTime(dates::FromParts(2003, 5, 17, 14, 3, 9));
  const int64_t midnight = dates::ToUnixTime(dates::FromParts(2003, 5, 18));
  WriteFileWithTime(dir / "Maps/CTF-Face.ut2", "12345", afternoon);
  WriteFileWithTime(dir / "Maps/.hidden.ut2", "", midnight);
  WriteFileWithTime(dir / "Maps/noext", "ab", midnight);
  WriteFile(dir / "Maps/Sub/CTF-Deep.ut2", "x");
  // The folder with a map's name must not be listed, and neither is the file inside the Sub
  // folder.
  std::filesystem::create_directories(dir / "Maps/Empty.ut2");  // a folder with a map's name

  Lines detailed;
  ListFolder(detailed, dir / "Maps", true);  // no trailing delimiter: one is added
  // Sizes are byte counts. A file dated exactly midnight shows the date alone, and the hidden file
  // is listed like any other.
  EXPECT_EQ(Sorted(detailed),
            (Lines{".hidden.ut2\t0\t05/18/2003", "CTF-Face.ut2\t5\t05/17/2003 14:03:09", "noext\t2\t05/18/2003"}));

  // ListFolder appends, so the existing "kept" line stays.
  Lines names{"kept"};
  ListFolder(names, dir / "Maps/", false);
  EXPECT_EQ(Sorted(names), (Lines{".hidden.ut2", "CTF-Face.ut2", "kept", "noext"}));
}

TEST_F(TabLinesTest, ListFolderOfNothingListsNothing) {
  WriteFile(dir / "afile", "x");
  std::filesystem::create_directories(dir / "empty");
  // A missing folder, a path to a file and an empty folder all list nothing.
  for (const std::string& folder : {dir / "missing/", dir / "afile", dir / "empty/"}) {
    Lines lines;
    ListFolder(lines, folder, true);
    EXPECT_TRUE(lines.empty()) << folder;
  }
}

TEST_F(TabLinesTest, ListFolderSkipsNamesThatCannotStandInATabLine) {
  WriteFile(dir / "CTF-a\tb.ut2", "x");
  WriteFile(dir / "CTF-a\nb.ut2", "x");
  WriteFile(dir / "CTF-ok.ut2", "x");
  Lines names;
  ListFolder(names, dir.Path(), false);
  EXPECT_EQ(names, Lines{"CTF-ok.ut2"});
}

TEST_F(TabLinesTest, KeepFileTypeMapsMatchesPrefixesInAnyCase) {
  const std::string settings = dir / "Settings.ini";
  Lines lines{"ctf-face.ut2\t1\td", "CTF-Face.ut2", "DM-Rankin.ut2", "CT", "BR-x.ut2", "", "xCTF-a.ut2"};
  Lines none = lines;
  KeepFileTypeMaps(none, settings);  // no settings file: no types, nothing stays
  EXPECT_TRUE(none.empty());

  WriteFile(settings, "[FileTypes]\r\nCTF=Capture The Flag\r\nDM=DeathMatch\r\n");
  KeepFileTypeMaps(lines, settings);
  // The type prefixes match in any case and only at the start of the name: "CT", "BR-x.ut2",
  // "xCTF-a.ut2" and the empty line are dropped.
  EXPECT_EQ(lines, (Lines{"ctf-face.ut2\t1\td", "CTF-Face.ut2", "DM-Rankin.ut2"}));
}

TEST_F(TabLinesTest, FilterByExtensionsLooksAtTheFileNameOnly) {
  // "e\t1\tx.ut2" is not a map because only its name "e" is looked at, and "d.ut2.txt" ends in
  // .txt.
  Lines lines{"a.UT2\t1\t2", "b.ut2", "c.unr\t1\t2", "d.ut2.txt", "e\t1\tx.ut2", "f.zip", "g.EXE\t", "noext", ""};
  Lines maps = lines;
  FilterByExtensions(maps, ".ut2", "");
  EXPECT_EQ(maps, (Lines{"a.UT2\t1\t2", "b.ut2"}));
  Lines archives = lines;
  FilterByExtensions(archives, ".zip", ".exe");
  EXPECT_EQ(archives, (Lines{"f.zip"}));  // "g.EXE\t": the final TAB belongs to the name
}

TEST_F(TabLinesTest, FileNameIsTheTextBeforeTheFirstTab) {
  struct Case {
    std::string line, name;
  } cases[] = {{"a.ut2\t12\t01/01/2003", "a.ut2"},
               {"a.ut2", "a.ut2"},
               {"a.ut2\t", "a.ut2\t"},
               {"\tx", ""},
               {"\t", "\t"},
               {"a\t\t", "a"},
               {"", ""}};
  // Each line goes through LineFileName and then StripToFileNames, so the two must agree on every
  // case.
  Lines lines;
  for (const auto& c : cases) {
    EXPECT_EQ(LineFileName(c.line), c.name) << c.line;
    lines.push_back(c.line);
  }
  StripToFileNames(lines);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].name);
}
