/*
 * Tests the main form's server commands against a UT2003 game folder that SetUp lays out. It
 * covers making redirect files for the map grid on a worker thread, and exporting a tab's maps to
 * the game INI's server rotation and importing them back. SetUp writes packages built by
 * MakeMapPackage; only DM-One needs anything, the AddonTex texture package. The helpers pick a tab
 * by caption, find a map's row and read the grid's names, from which the expected export text and
 * import results are built. The fixture's Dialogs object feeds queued folder, input and file
 * choices to the form and records the messages it shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "mapinfo/PackageWriter.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// UT2003 with the shipped settings; maps of two types, one of them the
// game's own (retail), one needing an add-on texture package.
class ServerCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    app.WriteShippedSettings();
    app.MakeGameFolders();
    app.Registry.InstallUT2003(app.Game.Path());
    // The INI lists Maps and Textures as package paths. The rotation tests rewrite this file.
    WriteFile(app.Game / "System/UT2003.ini", "[Core.System]\r\nPaths=../Maps/*.ut2\r\nPaths=../Textures/*.utx\r\n");
    WriteFile(app.Game / "Textures/AddonTex.utx", Package({}));
    // The single need makes DM-One depend on AddonTex, so a redirect run for DM-One also
    // compresses AddonTex.utx.
    WriteFile(app.Game / "Maps/DM-One.ut2", Package({{"AddonTex", "", "Texture", "Brick"}}));
    WriteFile(app.Game / "Maps/DM-Two.ut2", Package({}));
    WriteFile(app.Game / "Maps/DM-Antalus.ut2", Package({}));
    WriteFile(app.Game / "Maps/CTF-Three.ut2", Package({}));
  }
  // Builds the bytes of a map package whose only varied content is its list of needs.
  static std::string Package(const std::vector<mapinfo::MapPackagePlan::Need>& needs) {
    mapinfo::MapPackagePlan plan;
    plan.needs = needs;
    return mapinfo::MakeMapPackage(plan);
  }
  static void SelectTab(TForm1& f, const std::string& caption) {
    const auto& tabs = f.PageControl1.Tabs;
    // The index is the caption's position in Tabs. An absent caption gives Tabs.size(), one past
    // the last tab.
    f.SelectTab(static_cast<int>(std::find(tabs.begin(), tabs.end(), caption) - tabs.begin()));
  }
  static int RowOf(const TForm1& f, const std::string& name) {
    for (int r = 1; r < f.StringGrid1.RowCount(); ++r)
      if (f.StringGrid1.Cell(1, r) == name) return r;
    // 0, the header row, means the name was not found.
    return 0;
  }
  static Lines Names(const TForm1& f) {
    Lines names;
    // Stops at the first row whose column 0 is empty, since the grid keeps blank rows to fill its
    // height.
    for (int r = 1; r < f.StringGrid1.RowCount() && !f.StringGrid1.Cell(0, r).empty(); ++r)
      names.push_back(f.StringGrid1.Cell(1, r));
    return names;
  }

  AppFixture app;
  TempDir site;
};

}  // namespace

TEST_F(ServerCommands, MakeRedirectFilesOfEveryRowOrTheSelectedOnesOnAWorker) {
  TForm1& f = app.Start();
  SelectTab(f, "DM");
  app.Dialogs.FolderChoices.push_back(site.Path());
  f.Run(&TForm1::MakeRedirectFiles1Click);
  app.WaitForWorkers();
  EXPECT_EQ(app.Dialogs.FolderBrowsers.at(0), std::make_pair(std::string("Redirect Folder"), std::string()));
  // The DM tab's two add-on maps plus the texture DM-One needs give three .uz2 files.
  EXPECT_EQ(FolderNames(site.Path()), (Lines{"AddonTex.utx.uz2", "DM-One.ut2.uz2", "DM-Two.ut2.uz2"}));
  EXPECT_EQ(f.StatusBar1.Panels[0],
            "Redirect Files: 3 written, 0 skipped as unchanged, 2 skipped as retail, 0 missing dependencies.");
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  // rfind with position 0 equal to 0 checks that the message starts with this text.
  EXPECT_EQ(app.Dialogs.Messages[0].rfind("Redirect files in " + site.Path() + ":\n3 written,", 0), 0u)
      << app.Dialogs.Messages[0];
  EXPECT_EQ(f.RedirectState, 0);

  // The folder is remembered; two selected rows are all that is done, and
  // a copy newer than its map is left alone.
  WriteFileWithTime(app.Game / "Maps/DM-Two.ut2", Package({}), 4102444800);
  SelectTab(f, "All");
  // Only the two selected rows are processed, so CTF-Three gets no file even on the All tab.
  f.StringGrid1.Select({RowOf(f, "DM-One.ut2"), RowOf(f, "DM-Two.ut2")});
  app.Dialogs.FolderChoices.push_back(site.Path());
  f.Run(&TForm1::MakeRedirectFiles1Click);
  app.WaitForWorkers();
  // The second folder browser opens at the folder chosen the first time.
  EXPECT_EQ(app.Dialogs.FolderBrowsers.at(1).second, site.Path());
  EXPECT_EQ(f.StatusBar1.Panels[0],
            "Redirect Files: 1 written, 2 skipped as unchanged, 1 skipped as retail, 0 missing dependencies.");
  EXPECT_FALSE(Exists(site / "CTF-Three.ut2.uz2"));

  // Cancelled: nothing is asked of the worker.
  f.Run(&TForm1::MakeRedirectFiles1Click);
  app.WaitForWorkers();
  EXPECT_EQ(app.Dialogs.Messages.size(), 2u);
  // Not a map tab: nothing.
  f.SelectTab(kTabArchives);
  f.Run(&TForm1::MakeRedirectFiles1Click);
  // The third browser came from the cancelled run; the Archives tab opens none.
  EXPECT_EQ(app.Dialogs.FolderBrowsers.size(), 3u);
}

TEST_F(ServerCommands, RotationExportAndImportRoundTripKeepingTheRestOfTheIni) {
  const std::string ini = app.Game / "System/UT2003.ini";
  // The rotation section sits between two others and carries an extra Other key. The last section
  // uses bare \n line ends, which export must leave as they are.
  const std::string before =
      "[Core.System]\r\nPaths=../Maps/*.ut2\r\nPaths=../Textures/*.utx\r\n"
      "[XInterface.MapListCaptureTheFlag]\r\nMaps=CTF-Old\r\nMapNum=0\r\nOther=kept\r\n"
      "[Engine.GameInfo]\nbLowGore=False\n";
  WriteFile(ini, before);
  WriteFile(app.Game / "Maps/CTF-Four.ut2", Package({}));
  TForm1& f = app.Start();
  SelectTab(f, "CTF");
  // Names come from the grid, so the expected text follows the grid's order.
  const Lines ctf = Names(f);
  ASSERT_EQ(ctf.size(), 2u);
  f.Run(&TForm1::ExportToServerRotation1Click);
  // The original INI is kept as a .bak copy before the write.
  EXPECT_EQ(ReadFile(ini + ".bak"), before);
  EXPECT_EQ(ReadFile(ini),
            "[Core.System]\r\nPaths=../Maps/*.ut2\r\nPaths=../Textures/*.utx\r\n"
            "[XInterface.MapListCaptureTheFlag]\r\nMaps=" +
                ctf[0].substr(0, ctf[0].size() - 4) + "\r\nMaps=" + ctf[1].substr(0, ctf[1].size() - 4) +
                "\r\nMapNum=1\r\nOther=kept\r\n[Engine.GameInfo]\nbLowGore=False\n");
  EXPECT_EQ(f.StatusBar1.Panels[0], "2 Maps Exported to [XInterface.MapListCaptureTheFlag].");

  // Back from the All tab, the type asked for: the List View shows the
  // rotation with each map's size and date, and keeps it over a refresh.
  SelectTab(f, "All");
  // The game type is answered in lower case.
  app.Dialogs.Inputs.push_back("ctf");
  f.Run(&TForm1::ImportFromServerRotation1Click);
  EXPECT_EQ(f.PageControl1.ActiveIndex, kTabListView);
  EXPECT_EQ(Names(f), ctf);
  // Column 2 holds the map's size in bytes.
  EXPECT_EQ(f.StringGrid1.Cell(2, 1), std::to_string(fs::file_size(app.Game / ("Maps/" + ctf[0]))));
  EXPECT_EQ(f.StatusBar1.Panels[1], "2 Maps Found.");
  f.Run(&TForm1::ReloadMaps1Click);
  EXPECT_EQ(Names(f), ctf);
  // Exported again from the List View: the same file.
  const std::string exported = ReadFile(ini);
  // From the List View no type is asked; it comes from the maps' prefix, so the file comes out
  // unchanged.
  f.Run(&TForm1::ExportToServerRotation1Click);  // the type is the maps' own prefix
  EXPECT_EQ(ReadFile(ini), exported);
  f.Run(&TForm1::ClearListView1Click);
  f.Run(&TForm1::ReloadMaps1Click);
  // Cleared and reloaded, the List View stays empty.
  EXPECT_TRUE(Names(f).empty());

  // A type without a rotation in this game, and a type not given.
  app.Dialogs.Inputs.push_back("AS");
  f.Run(&TForm1::ImportFromServerRotation1Click);
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(app.Dialogs.Messages.back(), "Unreal Tournament 2003 has no server rotation for the game type AS.");
  // No input is queued, so the input box counts as cancelled and no message is added.
  f.Run(&TForm1::ImportFromServerRotation1Click);  // the input box cancelled
  EXPECT_EQ(app.Dialogs.Messages.size(), 1u);
}

TEST_F(ServerCommands, RotationRefusedWhenTheIniCannotBeReadOrTheMapsDoNotFit) {
  const std::string ini = app.Game / "System/UT2003.ini";
  const std::string before = ReadFile(ini);
  TForm1& f = app.Start();
  SelectTab(f, "DM");
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Read && path == ini; });
  f.Run(&TForm1::ExportToServerRotation1Click);
  // The hook is removed at once so later reads work.
  files::SetFaultHook(nullptr);
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(app.Dialogs.Messages[0].rfind("Cannot read " + ini, 0), 0u) << app.Dialogs.Messages[0];
  EXPECT_EQ(ReadFile(ini), before);
  // A failed read leaves the INI unchanged and makes no backup.
  EXPECT_FALSE(Exists(ini + ".bak"));

  // No INI where the game keeps it: the one chosen by hand; cancelled,
  // nothing is written.
  fs::remove(ini);
  f.Run(&TForm1::ExportToServerRotation1Click);
  ASSERT_EQ(app.Dialogs.OpenDialogs.size(), 1u);
  EXPECT_EQ(app.Dialogs.OpenDialogs[0].title, "Choose the Game's UT2003.ini");
  EXPECT_FALSE(Exists(ini));
  const std::string elsewhere = site / "Server.ini";
  WriteFile(elsewhere, "[Engine.Engine]\r\n");
  app.Dialogs.OpenChoices.push_back(elsewhere);
  f.Run(&TForm1::ExportToServerRotation1Click);
  // Exporting into the chosen file adds the DeathMatch rotation to it.
  EXPECT_NE(ReadFile(elsewhere).find("[XInterface.MapListDeathMatch]\r\nMaps="), std::string::npos)
      << ReadFile(elsewhere);
}

TEST(ServerRotationUt, MoreThan32MapsAreRefusedWithAMessage) {
  AppFixture app;
  app.MakeGameFolders();
  app.Registry.InstallUT(app.Game.Path());
  // Game 0 with DM as the only file type.
  app.WriteSettings("[Program]\r\nGame=0\r\n[FileTypes]\r\nDM=DeathMatch\r\n");
  const std::string ini = app.Game / "System/UnrealTournament.ini";
  // The existing rotation uses the indexed form Maps[0]=.
  WriteFile(ini, "[Botpack.TDMmaplist]\r\nMaps[0]=DM-Deck16][.unr\r\n");
  // 33 maps, one more than the rotation's 32 slots.
  for (int i = 0; i < 33; ++i) WriteFile(app.Game / ("Maps/DM-Map" + std::to_string(i) + ".unr"), "x");
  TForm1& f = app.Start();
  ASSERT_EQ(f.Settings.Game, 0);
  f.Run(&TForm1::ExportToServerRotation1Click);
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(app.Dialogs.Messages[0], "Unreal Tournament's rotation holds 32 maps; 33 were given");
  // The refused export leaves the INI as it was.
  EXPECT_EQ(ReadFile(ini), "[Botpack.TDMmaplist]\r\nMaps[0]=DM-Deck16][.unr\r\n");

  // 32 fit: every slot written, with the extension; read back the same.
  fs::remove(app.Game / "Maps/DM-Map32.unr");
  f.Run(&TForm1::ReloadMaps1Click);
  f.Run(&TForm1::ExportToServerRotation1Click);
  const std::string written = ReadFile(ini);
  // Slots run 0 to 31, entries keep .unr, and MapNum is 31 for 32 maps, as it was 1 for two in the
  // UT2003 test.
  EXPECT_NE(written.find("Maps[31]=DM-Map"), std::string::npos);
  EXPECT_NE(written.find(".unr\r\nMapNum=31\r\n"), std::string::npos);
  app.Dialogs.Inputs.push_back("DM");
  f.Run(&TForm1::ImportFromServerRotation1Click);
  // The import reads all 32 back.
  EXPECT_EQ(f.StatusBar1.Panels[1], "32 Maps Found.");
}
