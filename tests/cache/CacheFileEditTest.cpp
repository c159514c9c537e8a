/*
 * Drives the Edit Info dialog (TForm4) from the Cache tab of the main window and checks what its
 * two buttons do to the cache file, the Cache.ini index and the grid. Button1Click saves and
 * Button2Click cancels. EditApp starts each test with three indexed cache files and the tab open.
 * EditRow selects a row, installs an OnShow hook that edits the fields and presses a button while
 * the dialog is up, and then calls EditInfo1Click. Each test then reads the index and the files
 * back from disk.
 */
#include <gtest/gtest.h>

#include "cache/CacheFixture.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "ui/TForm4.h"

namespace {

using Names = std::vector<std::string>;

// Opens the index by path at each call, so each check sees the file as it is at that moment.
ini::IniFile Index(const CacheApp& app) { return ini::IniFile(app.IndexPath()); }

// Opens Edit Info on a row, lets `edit` change the fields and press a
// button; records whether the dialog was still open afterwards.
struct EditRun {
  // shown tells whether the OnShow hook ran at all. stillOpen is the dialog's Visible flag read
  // right after the button press, so false means the button closed the dialog.
  bool shown = false, stillOpen = false;
};
// The row must be selected before EditInfo1Click, because the handler works on the grid's current
// row. The hook is registered first because the edit only happens when the dialog is shown.
EditRun EditRow(CacheApp& app, int row, const std::function<void(TForm4&)>& edit) {
  EditRun run;
  app.Dialogs.OnShow["Form4"] = [&](FormBase& f) {
    run.shown = true;
    edit(static_cast<TForm4&>(f));
    // Visible is read inside the hook, right after the button, so it reflects that one press.
    run.stillOpen = f.Visible;
  };
  app.SelectRow(row);
  app.Form().EditInfo1Click();
  return run;
}

// The grid lists rows 1 to 3 in index order: A as plain A.uxx, B only as the generation file
// B-1.uxx, and C as C.uxx. OpenCacheTab comes last so that the grid is filled from these files.
struct EditApp : CacheApp {
  EditApp() {
    WriteIndex("[Cache]\r\nA=DM-Alpha.ut2\r\nB=Rocks.utx\r\nC=Song.ogg\r\n");
    WriteCacheFile("A.uxx", "a");
    WriteCacheFile("B-1.uxx", "b");
    WriteCacheFile("C.uxx", "c");
    OpenCacheTab();
  }
};

// The repaint hook captures status panel 0 while the dialog is up, which proves that the main
// window already says "Editing B" before any button is pressed. Cancel then leaves the index value
// as it was, despite the edit to Edit2, and clears all three fields.
TEST(CacheFileEdit, EditInfoFillsTheFieldsAndCancelEmptiesThem) {
  EditApp app;
  TForm4& dialog = *app.Form().Form4;
  std::string painted;
  app.Form().OnRepaint = [&] { painted = app.Form().StatusBar1.Panels[0]; };
  EditRun run = EditRow(app, 2, [&](TForm4& f) {
    // The main window behind the dialog already shows what is edited.
    EXPECT_EQ(painted, "Editing B");
    EXPECT_EQ(f.Edit1, "B");
    EXPECT_EQ(f.Edit2, "Rocks.utx");
    // B's real name ends in .utx, so its designated folder is Textures.
    EXPECT_EQ(f.Edit3, "Textures");
    f.Edit2 = "Other.utx";
    f.Button2Click();
  });
  EXPECT_TRUE(run.shown);
  EXPECT_FALSE(run.stillOpen);
  EXPECT_EQ(dialog.Caption, "Cache File Edit");
  EXPECT_EQ(app.Form().StatusBar1.Panels[0], "Editing B");
  // The concatenation is empty only if each of the three fields is empty.
  EXPECT_EQ(dialog.Edit1 + dialog.Edit2 + dialog.Edit3, "");
  EXPECT_EQ(Index(app).ReadString("Cache", "B", ""), "Rocks.utx");
}

TEST(CacheFileEdit, EditInfoOnAnEmptyRowOpensNothing) {
  EditApp app;
  // Row 5 is past the three listed entries, so there is no dialog and nothing is recorded as
  // shown.
  EditRun run = EditRow(app, 5, [](TForm4&) {});
  EXPECT_FALSE(run.shown);
  EXPECT_TRUE(app.Dialogs.ShownForms.empty());
}

// Only the real name of A changes, so A.uxx keeps its content, but the key is written again at the
// end of the section: A, B, C becomes B, C, A. The grid cell changes in place, and a refresh
// through PageControl1Change keeps the new order because the order comes from the index.
TEST(CacheFileEdit, SaveWithTheSameCacheNameStoresTheRealNameAtTheEnd) {
  EditApp app;
  EditRun run = EditRow(app, 1, [](TForm4& f) {
    f.Edit2 = "DM-Beta.ut2";
    f.Button1Click();
  });
  EXPECT_FALSE(run.stillOpen);
  EXPECT_EQ(ReadFile(app.CacheDir() + "A.uxx"), "a");
  EXPECT_EQ(Index(app).ReadSection("Cache"), (Names{"B", "C", "A"}));
  EXPECT_EQ(Index(app).ReadString("Cache", "A", ""), "DM-Beta.ut2");
  EXPECT_EQ(app.Form().StringGrid1.Cell(2, 1), "DM-Beta.ut2");
  app.Form().PageControl1Change();
  EXPECT_EQ(app.ListedNames(), (Names{"B", "C", "A"}));
}

TEST(CacheFileEdit, SaveRenamesTheCacheFileInItsOwnForm) {
  struct Case {
    int row;
    const char* newName;
    const char* oldFile;
    const char* newFile;
  };
  // The new cache file keeps the form of the old one: "-1.uxx" stays "-1.uxx". With an unchanged
  // name the file is untouched, and the key still moves to the end, as keys.back() checks below.
  const Case cases[] = {
      {1, "N", "A.uxx", "N.uxx"},
      {2, "N", "B-1.uxx", "N-1.uxx"},  // a generation file keeps its suffix
      {2, "B", "B-1.uxx", "B-1.uxx"},  // unchanged name, "-1.uxx" form
      {1, "a", "A.uxx", "a.uxx"},      // a change of letter case only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newFile);
    EditApp app;
    const std::string content = ReadFile(app.CacheDir() + c.oldFile);
    EditRow(app, c.row, [&](TForm4& f) {
      f.Edit1 = c.newName;
      f.Edit2 = "New.utx";
      f.Button1Click();
    });
    EXPECT_EQ(ReadFile(app.CacheDir() + c.newFile), content);
    // The old file is checked absent only when the name differs, because otherwise it is the same
    // file.
    if (std::string(c.oldFile) != c.newFile) {
      EXPECT_FALSE(Exists(app.CacheDir() + c.oldFile));
    }
    Names keys = Index(app).ReadSection("Cache");
    EXPECT_EQ(keys.back(), c.newName);
    // Three keys means the old key was replaced rather than a second key being added.
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(Index(app).ReadString("Cache", c.newName, ""), "New.utx");
    EXPECT_EQ(app.Form().StringGrid1.Cell(1, c.row), c.newName);
  }
}

TEST(CacheFileEdit, SaveChangesNothingWhenTheNewNameIsTaken) {
  // The taken names are an existing key (C), that key in another letter case (c), and a name with
  // no key whose cache file gone.uxx exists under another case. In every case Save closes the
  // dialog without touching anything.
  for (const char* taken : {"C", "c", "Gone"}) {
    SCOPED_TRACE(taken);
    EditApp app;
    if (std::string(taken) == "Gone") {
      // Only a cache file of that name, under another letter case.
      app.WriteCacheFile("gone.uxx", "other");
    }
    // The index is compared byte for byte, so even a reorder of the keys would fail the test.
    const std::string before = ReadFile(app.IndexPath());
    EditRun run = EditRow(app, 1, [&](TForm4& f) {
      f.Edit1 = taken;
      f.Button1Click();
    });
    EXPECT_FALSE(run.stillOpen);
    EXPECT_EQ(ReadFile(app.IndexPath()), before);
    EXPECT_EQ(ReadFile(app.CacheDir() + "A.uxx"), "a");
    EXPECT_EQ(ReadFile(app.CacheDir() + "C.uxx"), "c");
    EXPECT_EQ(app.Form().StringGrid1.Cell(1, 1), "A");
  }
}

TEST(CacheFileEdit, SaveOnAnEntryThatLeftTheIndexClosesWithoutChange) {
  EditApp app;
  // The index loses A after the grid was filled, so row 1 still offers A. Save then closes the
  // dialog and keeps both the file and the index as they are.
  app.WriteIndex("[Cache]\r\nB=Rocks.utx\r\n");
  EditRun run = EditRow(app, 1, [](TForm4& f) {
    f.Edit1 = "N";
    f.Button1Click();
  });
  EXPECT_FALSE(run.stillOpen);
  EXPECT_TRUE(Exists(app.CacheDir() + "A.uxx"));
  EXPECT_EQ(Index(app).ReadSection("Cache"), (Names{"B"}));
}

TEST(CacheFileEdit, SaveKeepsTheDialogOpenForEmptyOrUnsafeFields) {
  struct Case {
    const char* edit1;
    const char* edit2;
    const char* edit3;
    const char* status;  // status panel 0 afterwards
  };
  // An empty field keeps the dialog open with the status unchanged. A name with a path part, "..",
  // "=" or a line break, and a real name with either kind of separator, is refused with a message
  // that quotes the value.
  const Case cases[] = {
      {"", "x.u", "System", "Editing A"},
      {"A", "", "System", "Editing A"},
      {"A", "x.u", "", "Editing A"},
      {"../Maps/A", "x.u", "Maps", "Not a valid File Name: ../Maps/A"},
      {"..", "x.u", "Maps", "Not a valid File Name: .."},
      {"A=B", "x.u", "Maps", "Not a valid File Name: A=B"},
      {"A\r\n[Cache]", "x.u", "Maps", "Not a valid File Name: A\r\n[Cache]"},
      {"A", "../../x.u", "Maps", "Not a valid File Name: ../../x.u"},
      {"A", "Maps\\x.u", "Maps", "Not a valid File Name: Maps\\x.u"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    EditApp app;
    const std::string before = ReadFile(app.IndexPath());
    EditRun run = EditRow(app, 1, [&](TForm4& f) {
      f.Edit1 = c.edit1;
      f.Edit2 = c.edit2;
      f.Edit3 = c.edit3;
      f.Button1Click();
    });
    EXPECT_TRUE(run.stillOpen);
    EXPECT_EQ(app.Form().StatusBar1.Panels[0], c.status);
    EXPECT_EQ(ReadFile(app.IndexPath()), before);
    EXPECT_TRUE(Exists(app.CacheDir() + "A.uxx"));
  }
}

TEST(CacheFileEdit, AFolderEditLastsUntilTheNextRefreshAndDoesNotSteerConversion) {
  EditApp app;
  EditRow(app, 1, [](TForm4& f) {
    f.Edit3 = "Textures";
    f.Button1Click();
  });
  TForm1& form = app.Form();
  int row = 0;
  // This loop finds the grid row that holds A. It must still be row 1, so an edit of the folder
  // alone does not move the entry, and column 3 shows the edited folder.
  for (int r = 1; r <= 3; ++r)
    if (form.StringGrid1.Cell(1, r) == "A") row = r;
  ASSERT_EQ(row, 1);
  EXPECT_EQ(form.StringGrid1.Cell(3, 1), "Textures");
  app.SelectRow(1);
  form.ConvertFile1Click();
  // Convert still sends the .ut2 file to Maps, following the real name's extension rather than the
  // edited folder.
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Alpha.ut2"), "a");
  EXPECT_FALSE(Exists(app.Game / "Textures/DM-Alpha.ut2"));
}

TEST(CacheFileEdit, AnIndexThatCannotBeWrittenUndoesTheRename) {
  EditApp app;
  const std::string index = app.IndexPath();
  // Only writes of the index fail. The test expects the rename of A.uxx to N.uxx to be reverted,
  // one error naming the index, and the grid to still show A.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Write && path == index; });
  EditRun run = EditRow(app, 1, [](TForm4& f) {
    f.Edit1 = "N";
    f.Button1Click();
  });
  files::SetFaultHook(nullptr);
  EXPECT_FALSE(run.stillOpen);
  ASSERT_EQ(app.Dialogs.Errors.size(), 1u);
  EXPECT_EQ(app.Dialogs.Errors[0], "Unable to write to " + index);
  EXPECT_EQ(ReadFile(app.CacheDir() + "A.uxx"), "a");
  EXPECT_FALSE(Exists(app.CacheDir() + "N.uxx"));
  EXPECT_EQ(Index(app).ReadSection("Cache"), (Names{"A", "B", "C"}));
  EXPECT_EQ(app.Form().StringGrid1.Cell(1, 1), "A");
}

}  // namespace
