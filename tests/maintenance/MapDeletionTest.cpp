/*
 * Checks Delete Map and Uninstall Map against a MaintenanceFixture game. Delete removes only the
 * selected file from the Maps folder, and drops the log record whose first field names that map in
 * any letter case. Uninstall deletes a record's files from each file's designated folder, skipping
 * the archive field and files that other records name, and drops the record only when no deletion
 * failed. Questions are answered in order from Dialogs.Answers, and a question with no answer left
 * counts as No. Deletion faults come from files::SetFaultHook, which is cleared before the results
 * are read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MaintenanceFixture.h"
#include "maintenance/MapDeletion.h"
#include "platform/Files.h"

namespace {
// The second field is the archive, so Uninstall has four files to delete from this record: the map
// and the three names after foo.zip.
const std::string kFooRecord = Record({"DM-Foo.ut2", "foo.zip", "Foo.utx", "Shared.utx", "FooSounds.uax"});
}

TEST(DeleteMap, NoSelectionAndDeclinedQuestions) {
  MaintenanceFixture t;
  t.ListMaps({});
  t.Form().DeleteMap1Click();
  EXPECT_EQ(t.Status(), "Select Map to Delete.");
  t.Form().UninstallMap1Click();
  EXPECT_EQ(t.Status(), "Select Map to Uninstall.");
  EXPECT_TRUE(t.app.Dialogs.Questions.empty());

  t.ListMaps({"DM-Foo.ut2"});
  t.WriteLog({kFooRecord});
  // No answers are queued, so the first question gets No.
  t.Form().DeleteMap1Click();  // No to the first question
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 not Deleted.");
  t.app.Dialogs.Answers = {true, false};  // Yes, then No to the archive warning
  t.Form().DeleteMap1Click();
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 not Deleted.");
  t.Form().UninstallMap1Click();
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 was not Uninstalled.");
  EXPECT_TRUE(Exists(t.Maps("DM-Foo.ut2")));
  EXPECT_EQ(t.Log(), std::vector<std::string>{kFooRecord});
  // Four questions were asked: No to the first Delete, Yes then No for the second Delete and its
  // archive warning, and No to the Uninstall because the answers had run out.
  ASSERT_EQ(t.app.Dialogs.Questions.size(), 4u);
  EXPECT_EQ(t.app.Dialogs.Questions[0].text, "Are you sure you want to Delete DM-Foo.ut2 ?");
  EXPECT_EQ(t.app.Dialogs.Questions[0].caption, "Warning");
  EXPECT_EQ(t.app.Dialogs.Questions[0].icon, MessageIcon::Error);
  EXPECT_EQ(t.app.Dialogs.Questions[2].text,
            "DM-Foo.ut2 is required to uninstall foo.zip.\nBy Deleteing DM-Foo.ut2 you will not be able to "
            "uninstall the other files installed with foo.zip later.\nDo you still wish to delete DM-Foo.ut2 ?");
  EXPECT_EQ(t.app.Dialogs.Questions[3].text, "Are you sure you want to Uninstall DM-Foo.ut2 ?");
  // The details list the record's files but leave out the archive foo.zip.
  EXPECT_EQ(t.app.Dialogs.Questions[3].details,
            "These files will be deleted:\nDM-Foo.ut2\nFoo.utx\nShared.utx\nFooSounds.uax");
  EXPECT_EQ(t.app.Dialogs.Questions[0].details, "");
}

// Deleting the first map of a record takes two Yes answers, one for the confirmation and one for
// the archive warning. It removes the whole record while the texture that record installed stays
// on disk.
TEST(DeleteMap, MapOfARecordGoesAloneAndTakesTheRecord) {
  MaintenanceFixture t;
  t.ListMaps({"DM-Foo.ut2"});
  WriteFile(t.app.Game / "Textures/Foo.utx", "t");
  const std::string other = Record({"DM-Bar.ut2", "bar.zip"});
  // The record is found whatever the letter case of its first field.
  t.WriteLog({other, Record({"dm-foo.UT2", "foo.zip", "Foo.utx"})});
  t.app.Dialogs.Answers = {true, true};
  t.Form().DeleteMap1Click();
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 Deleted.");
  EXPECT_FALSE(Exists(t.Maps("DM-Foo.ut2")));
  EXPECT_TRUE(Exists(t.app.Game / "Textures/Foo.utx"));
  EXPECT_EQ(t.Log(), std::vector<std::string>{other});
}

// No record starts with this map, so there is no archive warning and one question suffices.
// DM-Foo.ut2.bak and MyDM-Foo.ut2 do not count as the map, and the log is left as written.
TEST(DeleteMap, MapOfNoRecordIsAskedForOnce) {
  MaintenanceFixture t;
  t.ListMaps({"DM-Foo.ut2"});
  // This log names the map only inside a longer name.
  const std::vector<std::string> log = {Record({"DM-Foo.ut2.bak", "bak.zip"}),
                                        Record({"X.ut2", "x.zip", "MyDM-Foo.ut2"})};
  t.WriteLog(log);
  t.app.Dialogs.Answers = {true};
  t.Form().DeleteMap1Click();
  EXPECT_EQ(t.app.Dialogs.Questions.size(), 1u);
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 Deleted.");
  EXPECT_FALSE(Exists(t.Maps("DM-Foo.ut2")));
  EXPECT_EQ(t.Log(), log);
}

TEST(DeleteMap, SecondMapOfARecordGoesButNotOneAnotherRecordNames) {
  MaintenanceFixture t;
  // Second maps of an archive whose record begins with another map: only
  // their own record names the first two, the third is named by two.
  t.ListMaps({"DM-Second.ut2", "DM-Third.ut2", "DM-Shared.ut2"});
  const std::vector<std::string> log = {
      Record({"DM-First.ut2", "pack.zip", "DM-Second.ut2", "dm-third.UT2", "DM-Shared.ut2"}),
      Record({"DM-Other.ut2", "other.zip", "dm-shared.ut2"})};
  t.WriteLog(log);
  t.app.Dialogs.Answers = {true};
  t.Form().DeleteMap1Click();
  // A map named only after the first field of a record is deleted after a single question, and its
  // record is kept.
  EXPECT_EQ(t.app.Dialogs.Questions.size(), 1u);
  EXPECT_EQ(t.Status(), "DM-Second.ut2 Deleted.");
  EXPECT_FALSE(Exists(t.Maps("DM-Second.ut2")));

  // The files made by the first ListMaps are still on disk, so the grid is relisted without
  // writing them again.
  t.ListMaps({"DM-Third.ut2", "DM-Shared.ut2"}, false);
  t.app.Dialogs.Answers = {true};
  // dm-third.UT2 in the log matches DM-Third.ut2 despite its letter case. Only the map file goes
  // and the log stays the same.
  t.Form().UninstallMap1Click();
  EXPECT_EQ(t.Status(), "DM-Third.ut2 Uninstalled.");
  EXPECT_FALSE(Exists(t.Maps("DM-Third.ut2")));
  EXPECT_EQ(t.Log(), log);

  t.Select("DM-Shared.ut2");
  t.app.Dialogs.Answers = {true, true};
  // DM-Shared.ut2 is named by both records, so both commands refuse it whatever answers are
  // queued.
  t.Form().DeleteMap1Click();
  EXPECT_EQ(t.Status(), "DM-Shared.ut2 not Deleted: another install log record names it.");
  t.Form().UninstallMap1Click();
  EXPECT_EQ(t.Status(), "DM-Shared.ut2 was not Uninstalled: another install log record names it.");
  EXPECT_TRUE(Exists(t.Maps("DM-Shared.ut2")));
  EXPECT_EQ(t.Log(), log);
}

TEST(DeleteMap, NeverDeletesOutsideTheMapsFolder) {
  MaintenanceFixture t;
  // The listed name climbs out of Maps, so both commands refuse it and the file of that name in
  // the game folder stays.
  t.ListMaps({"../Outside.ut2"}, false);
  WriteFile(t.app.Game / "Outside.ut2", "o");
  t.app.Dialogs.Answers = {true, true};
  t.Form().DeleteMap1Click();
  EXPECT_EQ(t.Status(), "../Outside.ut2 not Deleted: it is not a file of the Maps folder.");
  t.Form().UninstallMap1Click();
  EXPECT_EQ(t.Status(), "../Outside.ut2 was not Uninstalled: it is not a file of the Maps folder.");
  EXPECT_TRUE(Exists(t.app.Game / "Outside.ut2"));
}

TEST(DeleteMap, AFailedDeletionKeepsTheRecordAndSaysSo) {
  MaintenanceFixture t;
  t.ListMaps({"DM-Foo.ut2"});
  t.WriteLog({kFooRecord});
  // Every deletion fails here, so the status gives the reason and both the map file and its record
  // stay.
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Delete; });
  t.app.Dialogs.Answers = {true, true};
  t.Form().DeleteMap1Click();
  files::SetFaultHook(nullptr);
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 not Deleted: the file could not be deleted.");
  EXPECT_TRUE(Exists(t.Maps("DM-Foo.ut2")));
  EXPECT_EQ(t.Log(), std::vector<std::string>{kFooRecord});
}

TEST(UninstallMap, DeletesUnsharedFilesFromTheirDesignatedFolders) {
  // The maps of this game live in another folder than the Maps folder.
  std::string settings = ShippedSettingsText();
  // Replacing the 9 characters of .ut2=Maps with .ut2=MapStore makes MapStore the designated
  // folder of .ut2 files. Maps/DM-Foo.ut2 and MapStore/DM-Foo.ut2 are then two distinct files.
  settings.replace(settings.find(".ut2=Maps"), 9, ".ut2=MapStore");
  MaintenanceFixture t(settings);
  t.ListMaps({"DM-Foo.ut2"});
  WriteFile(t.app.Game / "MapStore/DM-Foo.ut2", "m");
  for (const char* f : {"Textures/Foo.utx", "Textures/Shared.utx", "Sounds/FooSounds.uax", "Help/foo.zip"})
    WriteFile(t.app.Game / f, "x");
  // This record names the shared texture as shared.UTX, which is enough to keep
  // Textures/Shared.utx.
  const std::string other = Record({"DM-Other.ut2", "other.zip", "shared.UTX"});
  t.WriteLog({kFooRecord, other});
  t.app.Dialogs.Answers = {true};
  t.Form().UninstallMap1Click();
  // The question's details list what will go: not the archive, not the
  // shared file.
  ASSERT_EQ(t.app.Dialogs.Questions.size(), 1u);
  EXPECT_EQ(t.app.Dialogs.Questions[0].text, "Are you sure you want to Uninstall DM-Foo.ut2 ?");
  EXPECT_EQ(t.app.Dialogs.Questions[0].details, "These files will be deleted:\nDM-Foo.ut2\nFoo.utx\nFooSounds.uax");
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 Uninstalled.");
  EXPECT_FALSE(Exists(t.app.Game / "MapStore/DM-Foo.ut2"));
  EXPECT_TRUE(Exists(t.Maps("DM-Foo.ut2")));  // Uninstall goes by the designated folder
  EXPECT_FALSE(Exists(t.app.Game / "Textures/Foo.utx"));
  EXPECT_FALSE(Exists(t.app.Game / "Sounds/FooSounds.uax"));
  EXPECT_TRUE(Exists(t.app.Game / "Textures/Shared.utx"));  // named by the other record
  // The archive in Help stays too, yet the record is dropped, so files skipped as archive or
  // shared do not count as failures.
  EXPECT_TRUE(Exists(t.app.Game / "Help/foo.zip"));
  EXPECT_EQ(t.Log(), std::vector<std::string>{other});

  // Delete Map on the same name goes by the Maps folder.
  t.ListMaps({"DM-Foo.ut2"}, false);  // the refresh rebuilt the grid
  t.app.Dialogs.Answers = {true};
  t.Form().DeleteMap1Click();
  EXPECT_FALSE(Exists(t.Maps("DM-Foo.ut2")));
}

TEST(UninstallMap, FindsTheRecordsFilesWhateverTheirLetterCase) {
  MaintenanceFixture t;
  t.ListMaps({"DM-Antalus.ut2"});
  WriteFile(t.app.Game / "Textures/AntalusTex.utx", "t");
  WriteFile(t.app.Game / "Textures/antalustex.UTX", "a second spelling of the same file");
  WriteFile(t.app.Game / "Textures/AntalusTex2.utx", "another file");
  // The record spells every name in upper case. Both spellings of the texture on disk are deleted,
  // while AntalusTex2.utx, a different name, stays.
  t.WriteLog({Record({"DM-ANTALUS.UT2", "antalus.zip", "ANTALUSTEX.UTX"})});
  t.app.Dialogs.Answers = {true};
  t.Form().UninstallMap1Click();
  EXPECT_EQ(t.Status(), "DM-Antalus.ut2 Uninstalled.");
  EXPECT_FALSE(Exists(t.Maps("DM-Antalus.ut2")));
  EXPECT_FALSE(Exists(t.app.Game / "Textures/AntalusTex.utx"));
  EXPECT_FALSE(Exists(t.app.Game / "Textures/antalustex.UTX"));
  EXPECT_TRUE(Exists(t.app.Game / "Textures/AntalusTex2.utx"));
  EXPECT_TRUE(t.Log().empty());

  // A file that stays in any spelling keeps the record.
  t.ListMaps({"DM-Antalus.ut2"});
  WriteFile(t.app.Game / "Textures/AntalusTex.utx", "t");
  const std::string record = Record({"DM-ANTALUS.UT2", "antalus.zip", "ANTALUSTEX.UTX"});
  t.WriteLog({record});
  // Failing the deletion of the one spelling that remains counts as 1 failure, which keeps the
  // record.
  files::SetFaultHook([&](files::FileOp op, const std::string& path) {
    return op == files::FileOp::Delete && path == t.app.Game / "Textures/AntalusTex.utx";
  });
  t.app.Dialogs.Answers = {true};
  t.Form().UninstallMap1Click();
  files::SetFaultHook(nullptr);
  EXPECT_EQ(t.Status(), "DM-Antalus.ut2 was not Uninstalled: 1 file could not be deleted.");
  EXPECT_TRUE(Exists(t.app.Game / "Textures/AntalusTex.utx"));
  EXPECT_EQ(t.Log(), std::vector<std::string>{record});
}

TEST(UninstallMap, NeverDeletesTheArchiveWhateverItsExtension) {
  // Even foo.ut2, whose extension is that of maps, stays as long as it is the archive field.
  // DesignatedFolderOf gives the folder where each spelling is placed.
  for (const std::string archive : {"foo.zip", "foo.ZIP", "foo.exe", "foo.ut2"}) {
    MaintenanceFixture t;
    t.ListMaps({"DM-Foo.ut2"});
    const std::string folder = t.Form().DesignatedFolderOf(archive);
    WriteFile(t.app.Game / (folder + "/" + archive), "archive");
    t.WriteLog({Record({"DM-Foo.ut2", archive, "Foo.utx"})});
    t.app.Dialogs.Answers = {true};
    t.Form().UninstallMap1Click();
    EXPECT_EQ(t.Status(), "DM-Foo.ut2 Uninstalled.");
    EXPECT_TRUE(Exists(t.app.Game / (folder + "/" + archive))) << archive;
    // Skipping the archive is no failure, so the record is removed.
    EXPECT_TRUE(t.Log().empty());
  }
}

TEST(UninstallMap, MapNamedInsideAnotherRecordStaysAndOddRecordsStayInside) {
  MaintenanceFixture t;
  t.ListMaps({"DM-Foo.ut2"});
  WriteFile(t.app.Game / "Textures/Foo.utx", "t");
  WriteFile(t.app.Game / "Outside.utx", "o");
  const std::string other = Record({"X.ut2", "x.zip", "OldDM-Foo.ut2"});
  // The record also reaches ../Outside.utx, which is left alone. The Maps copy of DM-Foo.ut2 stays
  // while another record holds OldDM-Foo.ut2. Neither counts as a failure, since the status reads
  // Uninstalled and the record goes.
  t.WriteLog({Record({"DM-Foo.ut2", "foo.zip", "Foo.utx", "../Outside.utx"}), other});
  t.app.Dialogs.Answers = {true};
  t.Form().UninstallMap1Click();
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 Uninstalled.");
  EXPECT_TRUE(Exists(t.Maps("DM-Foo.ut2")));
  EXPECT_FALSE(Exists(t.app.Game / "Textures/Foo.utx"));
  EXPECT_TRUE(Exists(t.app.Game / "Outside.utx"));
  EXPECT_EQ(t.Log(), std::vector<std::string>{other});
}

TEST(UninstallMap, MapOfNoRecordAndAFailedDeletion) {
  MaintenanceFixture t;
  t.ListMaps({"DM-Hand.ut2", "DM-Foo.ut2"});
  t.app.Dialogs.Answers = {true};
  // With no log at all, a map of no record is deleted alone after one question.
  t.Form().UninstallMap1Click();  // no log at all
  EXPECT_EQ(t.Status(), "DM-Hand.ut2 Uninstalled.");
  EXPECT_FALSE(Exists(t.Maps("DM-Hand.ut2")));

  t.ListMaps({"DM-Foo.ut2"}, false);  // the refresh rebuilt the grid
  WriteFile(t.app.Game / "Textures/Foo.utx", "t");
  WriteFile(t.app.Game / "Sounds/FooSounds.uax", "s");
  t.WriteLog({kFooRecord});
  files::SetFaultHook([&](files::FileOp op, const std::string& path) {
    return op == files::FileOp::Delete && path == t.app.Game / "Textures/Foo.utx";
  });
  t.app.Dialogs.Answers = {true};
  t.Form().UninstallMap1Click();
  files::SetFaultHook(nullptr);
  // Only Textures/Foo.utx failed. FooSounds.uax was still deleted, the count is 1 and the record
  // is kept.
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 was not Uninstalled: 1 file could not be deleted.");
  EXPECT_FALSE(Exists(t.app.Game / "Sounds/FooSounds.uax"));
  EXPECT_EQ(t.Log(), std::vector<std::string>{kFooRecord});  // kept, so a second try can finish
  t.ListMaps({"DM-Foo.ut2"}, false);
  t.app.Dialogs.Answers = {true};
  // The second try reports success although the map and FooSounds.uax are already gone and
  // Shared.utx never existed, so files already missing do not count as failures.
  t.Form().UninstallMap1Click();
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 Uninstalled.");
  EXPECT_FALSE(Exists(t.app.Game / "Textures/Foo.utx"));
  EXPECT_TRUE(t.Log().empty());
}

TEST(UninstallMap, WithoutAGameFolderNothingIsDeletedAndTheRecordStays) {
  MaintenanceFixture t;
  t.ListMaps({"DM-Foo.ut2"});
  t.WriteLog({kFooRecord});
  // No game found: the folders are empty, and paths built on them would
  // point into the working folder.
  TempDir work;
  for (const char* f : {"Maps/DM-Foo.ut2", "Textures/Foo.utx", "Sounds/FooSounds.uax"}) WriteFile(work / f, "x");
  const std::string before = std::filesystem::current_path();
  // Running from a scratch folder that holds the same relative paths makes any deletion through an
  // empty root visible.
  std::filesystem::current_path(work.Path());
  t.Form().GameEnv.GameRoot.clear();
  t.Form().GameEnv.MapsFolder.clear();
  t.app.Dialogs.Answers = {true};
  t.Form().UninstallMap1Click();
  // The working folder is restored before any check, so later tests are unaffected.
  std::filesystem::current_path(before);

  for (const char* f : {"Maps/DM-Foo.ut2", "Textures/Foo.utx", "Sounds/FooSounds.uax"})
    EXPECT_TRUE(Exists(work / f)) << f;
  EXPECT_EQ(t.Log(), std::vector<std::string>{kFooRecord});
  // 4 is every file of kFooRecord except the archive: the map, Foo.utx, Shared.utx and
  // FooSounds.uax.
  EXPECT_EQ(t.Status(), "DM-Foo.ut2 was not Uninstalled: 4 files could not be deleted.");
}

TEST(UninstallMap, InstalledFileFoldersStayInsideAKnownGameFolder) {
  MaintenanceFixture t;
  const std::string settings = t.app.Home / "Settings.ini";
  const std::string root = t.app.Game.Path();
  struct Case {
    std::string root, file, folder;
  } cases[] = {
      {root, "Foo.utx", root + "Textures/"},
      {root, "DM-Foo.ut2", root + "Maps/"},
      {"", "Foo.utx", ""},  // no game: the path would point into the working folder
      {"", "DM-Foo.ut2", ""},
      {root, "../Foo.utx", ""},
      {root, "C:Foo.utx", ""},
  };
  // A known root gives the root plus the designated folder, with a trailing slash. An empty root,
  // a name with .. or a drive prefix gives an empty folder.
  for (const Case& c : cases)
    EXPECT_EQ(maintenance::InstalledFileFolder(c.root, settings, c.file), c.folder) << "[" << c.root << "] " << c.file;

  // Without a game folder nothing can be deleted, so every file counts as
  // failed and the record stays for a later uninstall.
  t.WriteLog({kFooRecord});
  // With an empty root, UninstallRecord returns the count of failed files, 4, and leaves the log
  // untouched.
  EXPECT_EQ(maintenance::UninstallRecord("", settings, t.LogPath(), kFooRecord), 4);
  EXPECT_EQ(t.Log(), std::vector<std::string>{kFooRecord});
}

TEST(DeleteMap, SeveralSelectedMapsAfterOneQuestionEachAsAloneButWithoutFurtherQuestions) {
  MaintenanceFixture t;
  t.ListMaps({"DM-Foo.ut2", "DM-Free.ut2", "Shared.utx", "DM-Fail.ut2", "DM-Keep.ut2"});
  WriteFile(t.app.Game / "Maps/Shared.utx", "s");
  const std::vector<std::string> others = {Record({"DM-Bar.ut2", "bar.zip", "Shared.utx"}),
                                           Record({"DM-Baz.ut2", "baz.zip", "Shared.utx"})};
  t.WriteLog({kFooRecord, others[0], others[1]});
  // Rows 1 to 4 are selected, so DM-Keep.ut2 on row 5 is left out.
  t.Form().StringGrid1.Select({1, 2, 3, 4});
  t.app.Dialogs.Answers = {true};
  const std::string failing = t.Maps("DM-Fail.ut2");
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Delete && path == failing; });
  t.Form().Run(&TForm1::DeleteMap1Click);
  files::SetFaultHook(nullptr);

  ASSERT_EQ(t.app.Dialogs.Questions.size(), 1u);
  // One question covers all four maps. Only DM-Foo.ut2 begins a record, hence 1 of them.
  EXPECT_EQ(t.app.Dialogs.Questions[0].text,
            "Are you sure you want to Delete 4 Maps ?\n1 of them is required to uninstall the archive it came "
            "with.\nBy Deleteing them you will not be able to uninstall the other files installed with those "
            "archives later.");
  EXPECT_EQ(t.app.Dialogs.Questions[0].icon, MessageIcon::Error);
  // The map of a record goes with its record; a file that other records
  // name stays, as does the one the file system would not delete.
  EXPECT_FALSE(Exists(t.Maps("DM-Foo.ut2")));
  EXPECT_FALSE(Exists(t.Maps("DM-Free.ut2")));
  EXPECT_TRUE(Exists(t.Maps("Shared.utx")));
  EXPECT_TRUE(Exists(t.Maps("DM-Fail.ut2")));
  EXPECT_TRUE(Exists(t.Maps("DM-Keep.ut2")));
  EXPECT_EQ(t.Log(), others);
  EXPECT_EQ(t.Status(), "2 out of 4 Maps Deleted.");
  const Outcome& o = t.Form().LastOutcome;
  // Asked counts the selected maps and Done the deleted ones. Problems hold Shared.utx, from row
  // 3, before DM-Fail.ut2, from row 4.
  EXPECT_EQ(o.Asked, 4);
  EXPECT_EQ(o.Done, 2);
  ASSERT_EQ(o.Problems.size(), 2u);
  EXPECT_EQ(o.Problems[0].reason, "Shared.utx not Deleted: another install log record names it.");
  EXPECT_EQ(o.Problems[1].reason, "DM-Fail.ut2 not Deleted: the file could not be deleted.");
}
