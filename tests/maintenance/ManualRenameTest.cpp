/*
 * Checks the Manually Rename Map command end to end. Each test lists maps in the grid through
 * MaintenanceFixture, writes an install log, queues the typed answer in the fake dialogs and runs
 * ManuallyRenameMap1Click. It then compares the status text, the files in the Maps folder, the
 * grid cell and the log lines. A rename either moves the file, the cell and the log fields
 * together, or leaves all three as they were.
 */
#include <gtest/gtest.h>

#include "MaintenanceFixture.h"
#include "platform/Files.h"

// Row 2 is selected. Log fields equal to the old name in any letter case, dm-foo.ut2 and
// DM-FOO.ut2, both become the typed name. The longer name dm-foo.ut2.bak and the archive field
// stay as they were. The renamed file still holds its old name as content, so it was moved rather
// than made anew.
TEST(ManualRename, CaseOnlyRenameRewritesEveryNamingFieldAndTheCell) {
  MaintenanceFixture t;
  t.ListMaps({"a.ut2", "dm-foo.ut2"});
  t.Select("dm-foo.ut2");
  t.WriteLog({Record({"dm-foo.ut2", "foo.zip", "DM-FOO.ut2"}), Record({"x.ut2", "x.zip", "dm-foo.ut2.bak"})});
  t.app.Dialogs.Inputs.push_back("DM-Foo.ut2");
  t.Form().ManuallyRenameMap1Click();
  ASSERT_EQ(t.app.Dialogs.Prompts.size(), 1u);
  EXPECT_EQ(t.app.Dialogs.Prompts[0].caption, "Rename Map");
  EXPECT_EQ(t.app.Dialogs.Prompts[0].prompt, "Current Name : dm-foo.ut2");
  EXPECT_EQ(t.app.Dialogs.Prompts[0].initial, "dm-foo.ut2");
  EXPECT_EQ(t.Status(), "Map was Renamed.");
  EXPECT_EQ(ReadFile(t.Maps("DM-Foo.ut2")), "dm-foo.ut2");
  EXPECT_FALSE(Exists(t.Maps("dm-foo.ut2")));
  EXPECT_EQ(t.Form().StringGrid1.Cell(1, 2), "DM-Foo.ut2");
  EXPECT_EQ(t.Log(), (std::vector<std::string>{Record({"DM-Foo.ut2", "foo.zip", "DM-Foo.ut2"}),
                                               Record({"x.ut2", "x.zip", "dm-foo.ut2.bak"})}));
}

// A name typed without an extension gets .ut2 added, so DM-Bar becomes DM-Bar.ut2 in the Maps
// folder, the grid cell and the log.
TEST(ManualRename, ANameTypedWithoutExtensionKeepsTheMaps) {
  MaintenanceFixture t;
  t.ListMaps({"dm-foo.ut2"});
  t.WriteLog({Record({"dm-foo.ut2", "foo.zip"})});
  t.app.Dialogs.Inputs.push_back("DM-Bar");
  t.Form().ManuallyRenameMap1Click();
  EXPECT_EQ(t.Status(), "Map was Renamed.");
  EXPECT_EQ(ReadFile(t.Maps("DM-Bar.ut2")), "dm-foo.ut2");
  EXPECT_EQ(t.Form().StringGrid1.Cell(1, 1), "DM-Bar.ut2");
  EXPECT_EQ(t.Log(), std::vector<std::string>{Record({"DM-Bar.ut2", "foo.zip"})});

  // The old name without its extension is the old name.
  t.app.Dialogs.Inputs.push_back("DM-Bar");
  t.Form().ManuallyRenameMap1Click();
  EXPECT_EQ(t.Status(), "Map was not Renamed.");
  EXPECT_TRUE(Exists(t.Maps("DM-Bar.ut2")));
}

// Each case starts from a fresh fixture. A name holding .. or a backslash is refused with the
// typed text quoted in the status. A name another listed map already holds is refused without
// overwriting that map, so both files keep their own content.
TEST(ManualRename, RefusedAndFailedRenamesChangeNothing) {
  struct Case {
    std::optional<std::string> input;
    std::string status;
  } cases[] = {
      {std::nullopt, "Map was not Renamed."},  // Cancel returns the old name
      {"", "Map was not Renamed."},
      {"../DM-Out.ut2", "Map was not Renamed: \"../DM-Out.ut2\" is not a plain file name."},
      {"..", "Map was not Renamed: \"..\" is not a plain file name."},
      {"sub\\DM-Out.ut2", "Map was not Renamed: \"sub\\DM-Out.ut2\" is not a plain file name."},
      {"DM-Taken.ut2", "Map was not Renamed."},  // the new name is taken
  };
  for (const auto& c : cases) {
    MaintenanceFixture t;
    t.ListMaps({"dm-foo.ut2", "DM-Taken.ut2"});
    t.WriteLog({Record({"dm-foo.ut2", "foo.zip"})});
    t.app.Dialogs.Inputs.push_back(c.input);
    t.Form().ManuallyRenameMap1Click();
    EXPECT_EQ(t.Status(), c.status) << t.Status();
    EXPECT_EQ(ReadFile(t.Maps("dm-foo.ut2")), "dm-foo.ut2");
    EXPECT_EQ(ReadFile(t.Maps("DM-Taken.ut2")), "DM-Taken.ut2");
    // No Temp- file is left in Maps, and nothing named DM-Out.ut2 appears in the game folder above
    // it.
    EXPECT_FALSE(Exists(t.Maps("Temp-dm-foo.ut2")));
    EXPECT_FALSE(Exists(t.app.Game / "DM-Out.ut2"));
    EXPECT_EQ(t.Log(), (std::vector<std::string>{Record({"dm-foo.ut2", "foo.zip"})}));
    EXPECT_EQ(t.Form().StringGrid1.Cell(1, 1), "dm-foo.ut2");
  }
}

// With an empty grid the command stops before showing any prompt.
TEST(ManualRename, NoSelectionMissingFileAndMissingLog) {
  MaintenanceFixture t;
  t.ListMaps({});
  t.Form().ManuallyRenameMap1Click();
  EXPECT_EQ(t.Status(), "Select Map To Rename.");
  EXPECT_TRUE(t.app.Dialogs.Prompts.empty());

  // A name from a map list whose file is not in the Maps folder.
  t.ListMaps({"dm-gone.ut2"}, false);
  // The typed name differs only in letter case, yet with no file on disk to move, the log and the
  // cell stay as they were.
  t.WriteLog({Record({"dm-gone.ut2", "g.zip"})});
  t.app.Dialogs.Inputs.push_back("DM-Gone.ut2");
  t.Form().ManuallyRenameMap1Click();
  EXPECT_EQ(t.Status(), "Map was not Renamed.");
  EXPECT_EQ(t.Log(), (std::vector<std::string>{Record({"dm-gone.ut2", "g.zip"})}));
  EXPECT_EQ(t.Form().StringGrid1.Cell(1, 1), "dm-gone.ut2");

  // No install log: the rename works and no log appears.
  std::remove(t.LogPath().c_str());
  // Once the log is removed, a rename still succeeds and must not create a log.
  t.ListMaps({"dm-here.ut2"});
  t.app.Dialogs.Inputs.push_back("DM-Here.ut2");
  t.Form().ManuallyRenameMap1Click();
  EXPECT_EQ(t.Status(), "Map was Renamed.");
  EXPECT_TRUE(Exists(t.Maps("DM-Here.ut2")));
  EXPECT_FALSE(Exists(t.LogPath()));
}

TEST(ManualRename, ALogThatCannotFollowGivesTheMapItsOldNameBack) {
  // The loop fails writes of the log path, then reads of it. Either way the map file gets its old
  // name back, one error dialog is shown and LastOutcome records a failure.
  for (files::FileOp failing : {files::FileOp::Write, files::FileOp::Read}) {
    MaintenanceFixture t;
    t.ListMaps({"dm-foo.ut2"});
    t.WriteLog({Record({"dm-foo.ut2", "foo.zip"})});
    const std::string log = t.LogPath();
    files::SetFaultHook([&](files::FileOp op, const std::string& path) { return op == failing && path == log; });
    t.app.Dialogs.Inputs.push_back("DM-Bar.ut2");
    t.Form().Run(&TForm1::ManuallyRenameMap1Click);
    // The hook is cleared before the log is read back, since in the Read pass it would fail that
    // read too.
    files::SetFaultHook(nullptr);
    EXPECT_EQ(t.Status(), "Map was not Renamed.");
    EXPECT_EQ(t.app.Dialogs.Errors.size(), 1u);
    EXPECT_TRUE(Exists(t.Maps("dm-foo.ut2")));
    EXPECT_FALSE(Exists(t.Maps("DM-Bar.ut2")));
    EXPECT_EQ(t.Log(), (std::vector<std::string>{Record({"dm-foo.ut2", "foo.zip"})}));
    EXPECT_EQ(t.Form().StringGrid1.Cell(1, 1), "dm-foo.ut2");
    EXPECT_FALSE(t.Form().LastOutcome.Succeeded());
  }
}
