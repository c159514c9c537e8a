// Preview Install on the Archives tab: the window lists every entry with its
// folder and what installing would do, and writes nothing.
#include <gtest/gtest.h>

#include "log/InstallLog.h"
#include "mapinfo/PackageWriter.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"
#include "ui/TForm12.h"

namespace {

int64_t Unix(dates::LocalTime t) { return dates::ToUnixTime(t); }
const dates::LocalTime kEntryTime = dates::FromParts(2003, 1, 2, 10, 20, 30);

struct Shown {
  std::vector<std::vector<std::string>> rows;  // the grid's data rows
};

}  // namespace

TEST(InstallPreview, TheWindowShowsEachEntryAndWhatTheInstallThenDoes) {
  AppFixture app;
  TForm1& form = app.StartWithGame();
  TempDir archives;
  form.Settings.ZipFolder = archives.Path();
  WriteFile(archives / "pack.zip", zipfixture::MakeZip({{"Maps/DM-New.ut2", "map", Unix(kEntryTime)},
                                                        {"Old.utx", "archive", Unix(kEntryTime)},
                                                        {"Kept.utx", "archive", Unix(kEntryTime)}}));
  WriteFile(archives / "notes.zip", "not an archive");
  WriteFileWithTime(app.Game / "Textures/Old.utx", "game", Unix(kEntryTime) - 2);
  WriteFileWithTime(app.Game / "Textures/Kept.utx", "game", Unix(kEntryTime) + 60);
  form.StringGrid1.SetRowCount(4);
  form.StringGrid1.SetCell(1, 1, "pack.zip");
  form.StringGrid1.SetCell(1, 2, "notes.zip");

  Shown shown;
  app.Dialogs.OnShow["Form12"] = [&](FormBase&) {
    const StringGrid& g = form.Form12->StringGrid1;
    for (int r = 1; r < g.RowCount(); ++r)
      shown.rows.push_back({g.Cell(1, r), g.Cell(2, r), g.Cell(3, r), g.Cell(4, r)});
  };
  form.StringGrid1.Row = 1;
  form.Run(&TForm1::PreviewInstall1Click);
  const std::vector<std::vector<std::string>> expected = {
      {"pack.zip", "DM-New.ut2", app.Game / "Maps/", "new"},
      {"pack.zip", "Old.utx", app.Game / "Textures/", "replace"},
      {"pack.zip", "Kept.utx", app.Game / "Textures/", "keep (the game's file is newer)"},
  };
  EXPECT_EQ(shown.rows, expected);
  EXPECT_TRUE(form.LastOutcome.Succeeded());
  // Nothing was written: no file placed, no staging folder, no log.
  EXPECT_FALSE(Exists(app.Game / "Maps/DM-New.ut2"));
  EXPECT_EQ(ReadFile(app.Game / "Textures/Old.utx"), "game");
  EXPECT_FALSE(files::DirectoryExists(app.Home / "Zips"));
  EXPECT_FALSE(Exists(app.Home / "UT2K3Install.log"));

  // The install does what the preview said.
  form.StartInstallRun({archives / "pack.zip"});
  app.WaitForWorkers();
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-New.ut2"), "map");
  EXPECT_EQ(ReadFile(app.Game / "Textures/Old.utx"), "archive");
  EXPECT_EQ(ReadFile(app.Game / "Textures/Kept.utx"), "game");

  // An archive that is not one gets one row that says so.
  shown.rows.clear();
  form.StringGrid1.Row = 2;
  form.Run(&TForm1::PreviewInstall1Click);
  ASSERT_EQ(shown.rows.size(), 1u);
  EXPECT_EQ(shown.rows[0][0], "notes.zip");
  EXPECT_EQ(shown.rows[0][3], "not installed: it is not a ZIP archive");
  EXPECT_FALSE(form.LastOutcome.Succeeded());  // what a run would do with it cannot be said

  // No archive selected: said in the status bar, no window.
  shown.rows.clear();
  form.StringGrid1.SetCell(1, 1, "");
  form.StringGrid1.SetCell(1, 2, "");
  form.StringGrid1.Row = 1;
  form.Run(&TForm1::PreviewInstall1Click);
  EXPECT_TRUE(shown.rows.empty());
  EXPECT_EQ(form.StatusBar1.Panels[0], "Select Archive to Preview.");
}

TEST(InstallPreview, AnotherBuildOfAPackageIsNamedInThePreviewAndAtTheEndOfTheRun) {
  AppFixture app;
  TForm1& form = app.StartWithGame();
  TempDir archives;
  form.Settings.ZipFolder = archives.Path();
  auto map = [](char build) {
    mapinfo::MapPackagePlan plan;
    plan.guid = std::string(16, build);
    return mapinfo::MakeMapPackage(plan);
  };
  auto textures = [](char build) {
    mapinfo::PackageWriter w(120);
    w.Guid(std::string(16, build));
    w.Import("Core", "Package", 0, "Engine");
    return w.Build();
  };
  // The game holds build A of the map and build B of the textures; the
  // archive newer copies: build C of the map, build B of the textures.
  WriteFileWithTime(app.Game / "Maps/DM-Foo.ut2", map('A'), Unix(kEntryTime) - 60);
  WriteFileWithTime(app.Game / "Textures/Same.utx", textures('B'), Unix(kEntryTime) - 60);
  WriteFileWithTime(app.Game / "Textures/Plain.utx", "not a package", Unix(kEntryTime) - 60);
  WriteFile(archives / "pack.zip", zipfixture::MakeZip({{"Maps/DM-Foo.ut2", map('C'), Unix(kEntryTime)},
                                                        {"Same.utx", textures('B'), Unix(kEntryTime)},
                                                        {"Plain.utx", textures('D'), Unix(kEntryTime)}}));
  form.StringGrid1.SetRowCount(3);
  form.StringGrid1.SetCell(1, 1, "pack.zip");
  form.StringGrid1.Row = 1;
  std::vector<std::string> actions;
  app.Dialogs.OnShow["Form12"] = [&](FormBase&) {
    const StringGrid& g = form.Form12->StringGrid1;
    for (int r = 1; r < g.RowCount(); ++r) actions.push_back(g.Cell(2, r) + ": " + g.Cell(4, r));
  };
  form.Run(&TForm1::PreviewInstall1Click);
  EXPECT_EQ(actions, (std::vector<std::string>{"DM-Foo.ut2: replace (another build)", "Same.utx: replace",
                                               "Plain.utx: replace"}));

  form.StartInstallRun({archives / "pack.zip"});
  app.WaitForWorkers();
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Foo.ut2"), map('C'));  // the decision stays as it was
  EXPECT_EQ(app.Dialogs.Messages,
            (std::vector<std::string>{"DM-Foo.ut2 replaces another build of the same package: servers that have the "
                                      "old one will refuse to let you join"}));
}
