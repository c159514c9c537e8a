// Deleted maps and archives and the game files an install replaces go to
// the desktop's Trash, unless the program settings say otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MaintenanceFixture.h"
#include "log/Receipts.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/LocalDates.h"
#include "platform/Trash.h"
#include "support/ZipFixtures.h"
#include "ui/TForm6.h"

namespace {
std::string TrashFiles() { return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/"; }
std::string TrashInfo() { return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/info/"; }
}  // namespace

TEST(TrashedDeletions, DeletedMapsAndReplacedGameFilesCanBeRestored) {
  MaintenanceFixture t;
  t.ListMaps({"DM-Gone.ut2"});
  t.app.Dialogs.Answers = {true};
  t.Form().DeleteMap1Click();
  EXPECT_EQ(t.Status(), "DM-Gone.ut2 Deleted.");
  EXPECT_FALSE(Exists(t.Maps("DM-Gone.ut2")));
  ASSERT_TRUE(Exists(TrashFiles() + "DM-Gone.ut2"));
  EXPECT_NE(ReadFile(TrashInfo() + "DM-Gone.ut2.trashinfo").find("Path=" + trash::PercentEncode(t.Maps("DM-Gone.ut2"))),
            std::string::npos);
  ASSERT_TRUE(files::RenameFile(TrashFiles() + "DM-Gone.ut2", t.Maps("DM-Gone.ut2")));

  // An install that replaces an older game file keeps the old one in its
  // own store, to be put back by an uninstall, not in the Trash.
  TempDir archives;
  const int64_t entry = dates::ToUnixTime(dates::FromParts(2003, 1, 2, 10, 20, 30));
  WriteFile(archives / "pack.zip", zipfixture::MakeZip({{"Old.utx", "archive", entry}}));
  WriteFileWithTime(t.app.Game / "Textures/Old.utx", "game", entry - 60);
  t.Form().StartInstallRun({archives / "pack.zip"});
  t.app.WaitForWorkers();
  EXPECT_EQ(ReadFile(t.app.Game / "Textures/Old.utx"), "archive");
  EXPECT_FALSE(Exists(TrashFiles() + "Old.utx"));
  const std::vector<receipts::StoreItem> kept = receipts::ListStore(t.Form().InstallLogPath(), t.app.Game.Path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFile(receipts::StoreOf(t.Form().InstallLogPath()) + kept[0].keptName), "game");
}

TEST(TrashedDeletions, AMoveThatFailsDeletesNothingAndTheCheckBoxChoosesDeletingForGood) {
  MaintenanceFixture t;
  t.ListMaps({"DM-Stay.ut2"});
  const std::string map = t.Maps("DM-Stay.ut2");
  files::SetFaultHook([&](files::FileOp op, const std::string& p) { return op == files::FileOp::Delete && p == map; });
  t.app.Dialogs.Answers = {true};
  t.Form().DeleteMap1Click();
  files::SetFaultHook({});
  EXPECT_TRUE(Exists(map));
  EXPECT_EQ(t.Status(), "DM-Stay.ut2 not Deleted: the file could not be deleted.");
  EXPECT_FALSE(t.Form().LastOutcome.Succeeded());

  // The setting is on when Settings.ini has no key; the check box turns it
  // off, writes it, and deletions are then for good.
  TForm6& settings = *t.Form().Form6;
  settings.FormShow();
  EXPECT_TRUE(settings.CheckBox7);
  settings.CheckBox7 = false;
  settings.CheckBox7Click();
  EXPECT_FALSE(ini::IniFile(t.Form().SettingsPath()).ReadBool("Program", "MoveToTrash", true));
  t.app.Dialogs.Answers = {true};
  t.Form().DeleteMap1Click();
  EXPECT_FALSE(Exists(map));
  EXPECT_FALSE(Exists(TrashFiles() + "DM-Stay.ut2"));
  settings.CheckBox7 = true;
  settings.CheckBox7Click();
}
