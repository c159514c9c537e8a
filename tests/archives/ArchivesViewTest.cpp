/*
 * Tests the main window's Archives tab: which files in the archive folder are listed with
 * validation on and off, the status texts, and deleting one archive or all of them. ArchivesApp
 * starts the application over a temporary archive folder. Refresh re-lists it by selecting the
 * tab, Listed reads the names back sorted, and Select picks a row by name. The last test checks
 * that archives::ListArchives gives identical lines with validation on, minus the files that fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "archives/ArchiveFolder.h"
#include "formats/ZipBuilder.h"
#include "formats/redirect/ChunkedZlib.h"
#include "formats/redirect/UzFile.h"
#include "lists/GridHelpers.h"
#include "platform/Files.h"
#include "support/TestEnv.h"
#include "support/UmodFixtures.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"

namespace {

// The stub starts with "MZ". It is used alone as an executable with no archive, and as the prefix
// of a self-extracting archive.
const std::string kStub = "MZ" + std::string(5000, 'p');

std::string SmallZip() { return zipfixture::MakeZip({{"Maps/DM-Small.ut2", "small map"}}); }

// A main window on the Archives tab over its own archive folder.
struct ArchivesApp {
  AppFixture app;
  TempDir zips;
  TForm1* form = nullptr;

  explicit ArchivesApp(bool validate = true) {
    app.WriteShippedSettings();
    app.Registry.InstallUT2003(app.Game.Path());
    form = &app.Start();
    form->Settings.ZipFolder = zips.Path();
    form->Settings.ValidateArchives = validate;
  }
  void Refresh() { form->SelectTab(kTabArchives); }
  // Reads column 1 from row 1 up to the last filled row, sorted so the tests do not depend on
  // listing order.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    ReadGridColumn(form->StringGrid1, FirstEmptyRow(form->StringGrid1) - 1, 1, names);
    std::sort(names.begin(), names.end());
    return names;
  }
  // The last matching row wins, and a name that matches nothing leaves the selection unchanged.
  void Select(const std::string& name) {
    for (int r = 1; r < form->StringGrid1.RowCount(); ++r)
      if (form->StringGrid1.Cell(1, r) == name) form->StringGrid1.Row = r;
  }
};

using Names = std::vector<std::string>;

}  // namespace

// With validation on, the listing drops text files with archive extensions, a ZIP archive named
// .rar, the bare stub, a ZIP archive cut short by 5 bytes, and an invalid redirect file. k.txt and
// the folder.zip directory are listed in neither mode, which leaves 6 and 13 names.
TEST(ArchivesView, ListsArchiveFilesAndValidatesThemByExtensionAndSignatureWhenAsked) {
  for (bool validate : {false, true}) {
    ArchivesApp a(validate);
    std::string plain = SmallZip();
    WriteFile(a.zips / "a.zip", plain);
    WriteFile(a.zips / "b.ZIP", "a text file, not an archive");
    WriteFile(a.zips / "c.exe", zipfixture::MakeRawZip({{"DM-Sfx.ut2", "sfx"}}, {kStub, "", false}));
    WriteFile(a.zips / "d.rar", plain);  // a ZIP archive named as a RAR archive: refused
    WriteFile(a.zips / "e.exe", kStub);
    WriteFile(a.zips / "f.zip", zipfixture::MakeZip({{"x.txt", "x"}}, std::string(1000, 'c')));
    WriteFile(a.zips / "g.zip", plain.substr(0, plain.size() - 5));
    WriteFile(a.zips / "h.umod", umodfixture::MakeUmod(umodfixture::SmallPackageMembers()));
    WriteFile(a.zips / "i.ut2mod", "a text file, not a package");
    WriteFile(a.zips / "j.7z", "a text file, not a 7-Zip archive");
    WriteFile(a.zips / "k.txt", plain);
    // The same payload is written as two redirect files, one chunk-compressed and one UZ-encoded.
    const std::string package = std::string("\xC1\x83\x2A\x9E", 4) + "map";
    WriteFile(a.zips / "l.ut2.uz2", redirect::CompressChunked(package, 1));
    WriteFile(a.zips / "m.unr.UZ", redirect::EncodeUz(package, "m.unr"));
    WriteFile(a.zips / "n.ut2.uz2", "a text file, not a redirect file");
    files::ForceDirectories(a.zips / "folder.zip/");
    a.Refresh();

    TForm1& form = *a.form;
    if (validate) {
      EXPECT_EQ(a.Listed(), (Names{"a.zip", "c.exe", "f.zip", "h.umod", "l.ut2.uz2", "m.unr.UZ"}));
    } else {
      EXPECT_EQ(a.Listed(), (Names{"a.zip", "b.ZIP", "c.exe", "d.rar", "e.exe", "f.zip", "g.zip", "h.umod", "i.ut2mod",
                                   "j.7z", "l.ut2.uz2", "m.unr.UZ", "n.ut2.uz2"}));
    }
    EXPECT_EQ(form.StatusBar1.Panels[1], validate ? "6 Archives Found." : "13 Archives Found.");
    EXPECT_EQ(form.StatusBar1.Panels[0], "Archives View.");
    EXPECT_EQ(form.GridPopupMenu, GridMenu::Archives);
    EXPECT_EQ(form.StringGrid1.Cell(1, 0), " Map Name");
    // Rows carry number, name, size and date as the folder listing gives them.
    a.Select("a.zip");
    // The number column equals the row index, and the size column holds the file's byte count.
    int row = form.StringGrid1.Row;
    EXPECT_EQ(form.StringGrid1.Cell(0, row), std::to_string(row));
    EXPECT_EQ(form.StringGrid1.Cell(2, row), std::to_string(plain.size()));
    EXPECT_FALSE(form.StringGrid1.Cell(3, row).empty());
    EXPECT_TRUE(a.app.Dialogs.Messages.empty());
  }
}

// Both an empty folder and an empty ZipFolder setting give 0 archives.
TEST(ArchivesView, EmptyOrMissingFolderShowsNoArchives) {
  ArchivesApp a;
  a.Refresh();
  EXPECT_EQ(a.Listed(), Names{});
  EXPECT_EQ(a.form->StatusBar1.Panels[1], "0 Archives Found.");
  EXPECT_EQ(a.form->StatusBar1.Panels[0], "Archives View.");
  a.form->Settings.ZipFolder = "";
  a.Refresh();
  EXPECT_EQ(a.form->StatusBar1.Panels[1], "0 Archives Found.");
}

TEST(ArchivesView, AFileTheTestCannotOpenIsLeftOutAfterTheMessage) {
  ArchivesApp a;
  WriteFile(a.zips / "a.zip", SmallZip());
  // A named pipe with a .zip name produces one message and is left out of the listing; the real
  // archive is still listed.
  ASSERT_EQ(::mkfifo((a.zips / "pipe.zip").c_str(), 0644), 0);
  a.Refresh();
  EXPECT_EQ(a.Listed(), Names{"a.zip"});
  EXPECT_EQ(a.app.Dialogs.Messages, Names{"Input file does not exist"});
}

TEST(ArchivesView, DeleteArchive) {
  ArchivesApp a;
  WriteFile(a.zips / "a.zip", SmallZip());
  WriteFile(a.zips / "b.zip", SmallZip());
  a.Refresh();
  TForm1& form = *a.form;

  // No: nothing changes, the status stays.
  a.Select("a.zip");
  form.StatusBar1.Panels[0] = "before";
  a.app.Dialogs.Answers = {false};
  // The confirmation is asked with the Error icon, and a "no" answer leaves the status text
  // untouched.
  form.DeleteZip1Click();
  ASSERT_EQ(a.app.Dialogs.Questions.size(), 1u);
  EXPECT_EQ(a.app.Dialogs.Questions[0].text, "Are you sure you want to delete the selected file?");
  EXPECT_EQ(a.app.Dialogs.Questions[0].caption, "Warning");
  EXPECT_EQ(a.app.Dialogs.Questions[0].icon, MessageIcon::Error);
  EXPECT_TRUE(Exists(a.zips / "a.zip"));
  EXPECT_EQ(form.StatusBar1.Panels[0], "before");

  // A deletion that fails keeps the file and the view.
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Delete; });
  a.app.Dialogs.Answers = {true};
  form.DeleteZip1Click();
  files::SetFaultHook({});
  EXPECT_EQ(form.StatusBar1.Panels[0], "File was not Deleted.");
  EXPECT_EQ(a.Listed(), (Names{"a.zip", "b.zip"}));

  // Yes: deleted and the view refreshed.
  a.app.Dialogs.Answers = {true};
  form.DeleteZip1Click();
  EXPECT_FALSE(Exists(a.zips / "a.zip"));
  EXPECT_EQ(a.Listed(), Names{"b.zip"});
  EXPECT_EQ(form.StatusBar1.Panels[0], "File Deleted.");

  // A file that vanished meanwhile counts as deleted.
  a.Select("b.zip");
  // The file is removed behind the view's back while b.zip stays selected, so the command finds
  // nothing to delete.
  files::DeleteFile(a.zips / "b.zip");
  a.app.Dialogs.Answers = {true};
  form.DeleteZip1Click();
  EXPECT_EQ(form.StatusBar1.Panels[0], "File Deleted.");
  EXPECT_EQ(a.Listed(), Names{});

  // Nothing selected: no question.
  size_t asked = a.app.Dialogs.Questions.size();
  // After the last delete the list is empty and no row is selected, so the command returns without
  // asking.
  form.DeleteZip1Click();
  EXPECT_EQ(a.app.Dialogs.Questions.size(), asked);
}

// A "no" answer sets the cancel status and deletes nothing. With 3.zip made undeletable, the
// status counts the 4 of 5 that went, and only 3.zip is still listed.
TEST(ArchivesView, DeleteAllArchivesCountsWhatWasDeleted) {
  ArchivesApp a;
  for (const char* name : {"1.zip", "2.zip", "3.zip", "4.zip", "5.zip"}) WriteFile(a.zips / name, SmallZip());
  a.Refresh();
  TForm1& form = *a.form;

  a.app.Dialogs.Answers = {false};
  form.DeleteallZips1Click();
  EXPECT_EQ(a.app.Dialogs.Questions.back().text, "Are you sure you want to delete all the Archives?");
  EXPECT_EQ(form.StatusBar1.Panels[0], "Deleting Archives Canceled.");
  EXPECT_EQ(a.Listed().size(), 5u);

  const std::string stuck = a.zips / "3.zip";
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Delete && path == stuck; });
  a.app.Dialogs.Answers = {true};
  form.DeleteallZips1Click();
  files::SetFaultHook({});
  EXPECT_EQ(form.StatusBar1.Panels[0], "4 out of 5 Archives Deleted.");
  EXPECT_EQ(a.Listed(), Names{"3.zip"});

  // An empty view asks nothing and says nothing.
  files::DeleteFile(stuck);
  a.Refresh();
  size_t asked = a.app.Dialogs.Questions.size();
  form.StatusBar1.Panels[0] = "before";
  form.DeleteallZips1Click();
  EXPECT_EQ(a.app.Dialogs.Questions.size(), asked);
  EXPECT_EQ(form.StatusBar1.Panels[0], "before");
}

namespace {

// The validated listing takes each file's size and date from the archive
// test's own open instead of from the listing: its lines must be exactly
// the unvalidated listing's lines of the files that pass, in the same order.
TEST(ArchivesView, ValidatedLinesMatchTheFolderListingsLines) {
  // The files differ in content, size and time. c.zip is the only one that is not an archive.
  TempDir zips;
  const int64_t midnight = 1041379200;  // 2003-01-01 00:00:00 UTC: the date-only form where local time is UTC
  WriteFileWithTime(zips / "a.zip", SmallZip(), midnight);
  WriteFileWithTime(zips / "b.exe", kStub + SmallZip(), 1041424245);
  WriteFileWithTime(zips / "c.zip", "not an archive", 1041424245);
  WriteFileWithTime(zips / "d.zip", zipfixture::MakeZip({{"x.ut2", std::string(3000, 'x')}}), 1300000001);
  zip::ZipBuilder component;
  // With validation off, every file gets a line. Dropping the lines that start with "c.zip" gives
  // what the validated call must return.
  const std::vector<std::string> all = archives::ListArchives(zips.Path(), false, component);
  std::vector<std::string> expected;
  for (const std::string& line : all)
    if (line.rfind("c.zip", 0) != 0) expected.push_back(line);
  EXPECT_EQ(archives::ListArchives(zips.Path(), true, component), expected);
  EXPECT_EQ(expected.size(), 3u);
}

}  // namespace
