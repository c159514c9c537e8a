// Deciding before extracting: the plan of an archive against the game's
// files agrees with what the following install does, and an entry whose
// file stays is never inflated.
#include "install/InstallPlan.h"

#include <gtest/gtest.h>

#include "formats/ZipBuilder.h"
#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/LocalDates.h"
#include "support/InstallStand.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"

namespace {

using installer::PlanAction;

const dates::LocalTime kEntryTime = dates::FromParts(2003, 1, 2, 10, 20, 30);
int64_t Unix(dates::LocalTime t) { return dates::ToUnixTime(t); }

class InstallPlanTest : public ::testing::Test, protected InstallStand {
 protected:
  void SetUp() override { StartOnGame(); }
  installer::InstallPlan Plan(const std::string& archive) {
    zip::ZipBuilder component;
    component.SetZipFileName(archive);
    return installer::PlanInstall(component, form->InstallSetup());
  }
  void Install(const std::string& archive) { InstallPaths({archive}); }
};

}  // namespace

// Every row of the Smart Install table, with no file, an older, an equal
// and a newer file in the game: the plan says what the install then does.
TEST_F(InstallPlanTest, ThePlanAgreesWithTheInstallForEveryRowOfTheTable) {
  struct Existing {
    const char* name;
    int64_t offset;  // seconds from the entry's date; absent when `present` is false
    bool present;
  };
  const Existing existing[] = {
      {"None.utx", 0, false}, {"Older.utx", -2, true}, {"Equal.utx", 0, true}, {"Newer.utx", 60, true}};
  struct Row {
    bool smart, older;
    PlanAction none, olderFile, equalFile, newerFile;
  };
  const Row rows[] = {
      {true, false, PlanAction::New, PlanAction::Replace, PlanAction::KeepEqual, PlanAction::KeepNewer},
      {false, false, PlanAction::New, PlanAction::KeepExisting, PlanAction::KeepExisting, PlanAction::KeepExisting},
      {true, true, PlanAction::New, PlanAction::Replace, PlanAction::Replace, PlanAction::Replace},
      {false, true, PlanAction::New, PlanAction::Replace, PlanAction::Replace, PlanAction::Replace},
  };
  std::vector<zipfixture::Item> items;
  for (const Existing& e : existing) items.push_back({e.name, "archive", Unix(kEntryTime)});
  const std::string archive = Archives / "pack.zip";
  WriteFile(archive, zipfixture::MakeZip(items));

  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("smart ") + (row.smart ? "on" : "off") + ", older " + (row.older ? "on" : "off"));
    for (const Existing& e : existing) {
      const std::string path = app.Game / "Textures/" + e.name;
      files::DeleteFile(path);
      if (e.present) WriteFileWithTime(path, "game", Unix(kEntryTime) + e.offset);
    }
    form->Settings.SmartInstall = row.smart;
    form->Settings.InstallOlder = row.older;
    const installer::InstallPlan plan = Plan(archive);
    ASSERT_EQ(plan.entries.size(), 4u);
    const PlanAction expected[] = {row.none, row.olderFile, row.equalFile, row.newerFile};
    Install(archive);
    for (size_t i = 0; i < 4; ++i) {
      const installer::PlannedEntry& p = plan.entries[i];
      SCOPED_TRACE(p.name);
      EXPECT_EQ(p.action, expected[i]);
      EXPECT_EQ(p.folder, app.Game / "Textures/");
      EXPECT_EQ(p.extract, p.action == PlanAction::New || p.action == PlanAction::Replace);
      const bool placed = p.action == PlanAction::New || p.action == PlanAction::Replace;
      EXPECT_EQ(ReadFile(p.folder + p.name), placed ? "archive" : "game");
    }
    EXPECT_TRUE(app.Dialogs.Messages.empty());
  }
}

TEST_F(InstallPlanTest, EntriesThatAreNotPlacedSayWhy) {
  ini::IniFile settings(app.Home / "Settings.ini");
  settings.WriteString("Folders", ".bad", "../outside");
  settings.WriteString("Folders", ".gone", "NoSuchFolder");
  settings.UpdateFile();
  const std::string archive = Archives / "odd.zip";
  WriteFile(archive, zipfixture::MakeRawZip({{"x.bad", "1"},
                                             {"y.gone", "2"},
                                             {"link.utx", "t", 0, 0, 0x2F44, 0x6DB6, 0120777u << 16, 0x0314},
                                             {"enc.utx", "s", 0, 1},
                                             {"tab\tname.utx", "3"},
                                             {"Maps/..", "4"}}));
  const installer::InstallPlan plan = Plan(archive);
  ASSERT_EQ(plan.entries.size(), 6u);
  for (const installer::PlannedEntry& p : plan.entries) {
    EXPECT_EQ(p.action, PlanAction::NotPlaced) << p.storedName;
    EXPECT_FALSE(p.reason.empty()) << p.storedName;
    EXPECT_FALSE(p.extract) << p.storedName;
  }
  EXPECT_NE(plan.entries[0].reason.find("outside the game folder"), std::string::npos);
  EXPECT_EQ(plan.entries[1].reason, "the folder does not exist");
  EXPECT_EQ(plan.entries[3].reason, "it is encrypted");
}

// Two entries of one name: the first takes the staged file, which holds
// the later entry's data, and the second follows it.
TEST_F(InstallPlanTest, EntriesOfOneNameFollowTheFirst) {
  const std::string archive = Archives / "twice.zip";
  WriteFile(archive, zipfixture::MakeZip({{"a/Same.utx", "first", Unix(kEntryTime)},
                                          {"b/Same.utx", "second", Unix(kEntryTime + 2000)}}));
  const installer::InstallPlan plan = Plan(archive);
  EXPECT_EQ(plan.entries[0].action, PlanAction::New);
  EXPECT_EQ(plan.entries[1].action, PlanAction::EarlierOfName);
  EXPECT_EQ(plan.Wanted(), (std::vector<bool>{true, true}));
  Install(archive);
  EXPECT_EQ(ReadFile(app.Game / "Textures/Same.utx"), "second");
  // Installed now: both entries are kept and nothing is extracted.
  const installer::InstallPlan again = Plan(archive);
  EXPECT_EQ(again.entries[0].action, PlanAction::KeepNewer);
  EXPECT_EQ(again.entries[1].action, PlanAction::EarlierOfName);
  EXPECT_EQ(again.Wanted(), (std::vector<bool>{false, false}));
}

// A second install keeps every file, so a damaged entry is not even read:
// the first install reports the damage, the second does not.
TEST_F(InstallPlanTest, AKeptEntryIsNeverInflated) {
  const std::string archive = Archives / "pack.zip";
  // 0x2F44 0x6DB6 is 2003-10-04 13:45:44.
  WriteFile(archive,
            zipfixture::MakeRawZip({{"Good.utx", "good"}, {"Bad.utx", "data", 0, 0, 0x2F44, 0x6DB6, 0, 20, true}}));
  Install(archive);
  ASSERT_EQ(app.Dialogs.Messages.size(), 2u);  // the error box, then the run's failures
  EXPECT_EQ(ReadFile(app.Game / "Textures/Good.utx"), "good");
  EXPECT_FALSE(Exists(app.Game / "Textures/Bad.utx"));

  WriteFileWithTime(app.Game / "Textures/Bad.utx", "game", Unix(dates::FromParts(2003, 10, 4, 13, 45, 44)));
  app.Dialogs.Messages.clear();
  const std::vector<std::string> before = Log();
  Install(archive);
  EXPECT_TRUE(app.Dialogs.Messages.empty());
  EXPECT_EQ(ReadFile(app.Game / "Textures/Bad.utx"), "game");
  EXPECT_TRUE(files::ListDirectory(app.Home / "Zips").empty());
  EXPECT_EQ(Log(), before);  // the first install's record named both files already
}
