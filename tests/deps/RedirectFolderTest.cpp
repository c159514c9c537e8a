/*
 * Runs MakeRedirectFiles over a small game tree, once for each game generation, and checks which
 * compressed copies land in the site folder and how the summary sorts each dependency. SetUp
 * writes an ini whose Paths lines cover the System, Maps, Textures, Sounds and StaticMeshes
 * folders, several packages built by MakeMapPackage, and a map that imports two add-ons, one
 * retail script package and a package that exists nowhere. Job() builds a new RedirectJob from the
 * fixture's folders on each call, so a Settings.ini or a source file written between runs takes
 * effect in the next run. A second test checks that maps that cannot be read are named in the
 * summary and leave the folder empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "deps/RedirectFolder.h"
#include "deps/RetailPackages.h"
#include "formats/redirect/RedirectFile.h"
#include "mapinfo/PackageWriter.h"
#include "support/TestEnv.h"

using namespace deps;
namespace fs = std::filesystem;

namespace {

// One game generation: its id goes into job.game and RetailPackages, ini and mapExt shape the
// fixture tree, suffix is the compressed extension that Compressed() appends, and version is
// stamped into every fixture package.
struct GameCase {
  int32_t game;
  const char *ini, *mapExt, *suffix;
  uint16_t version;
  const char* retailScript;  // a script package of the game's retail list
};

// Takes a copy and sorts it, so expected lists compare equal whatever order the folder listing or
// the summary fills them in.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

class RedirectFolder : public ::testing::TestWithParam<GameCase> {
 protected:
  // A game with a map that needs two add-on packages, one of the game's
  // retail packages and one that is nowhere; one add-on needs a third
  // add-on and another retail package in turn.
  void SetUp() override {
    const GameCase& g = GetParam();
    WriteFile(Game / (std::string("System/") + g.ini),
              "[Core.System]\r\nPaths=../System/*.u\r\nPaths=../Maps/*" + std::string(g.mapExt) +
                  "\r\nPaths=../Textures/*.utx\r\nPaths=../Sounds/*.uax\r\nPaths=../StaticMeshes/*.usx\r\n");
    WriteFile(Game / (std::string("System/") + g.retailScript + ".u"), Package({}));
    WriteFile(Game / "System/Core.u", Package({}));
    // AddonTex in turn needs DeepMesh, which makes DeepMesh.usx the fourth written file, and Core,
    // which is counted as retail.
    WriteFile(Game / "Textures/AddonTex.utx",
              Package({{"DeepMesh", "", "StaticMesh", "Rock"}, {"Core", "", "Class", "Object"}}));
    WriteFile(Game / "Sounds/AddonSounds.uax", Package({}));
    WriteFile(Game / "StaticMeshes/DeepMesh.usx", Package({}));
    map = Game / (std::string("Maps/DM-Redirect") + g.mapExt);
    // The sound package is named in lower case, yet the test expects AddonSounds.uax to be
    // written, so import names are matched to files without regard to case.
    WriteFile(map, Package({{"AddonTex", "Walls", "Texture", "Brick"},
                            {"addonsounds", "", "Sound", "Howl"},
                            {g.retailScript, "", "Class", "Actor"},
                            {"Absent", "", "Texture", "Void"}}));
    // The site folder must already exist when the job writes into it; the tests also remove and
    // recreate it.
    fs::create_directories(Site.Path());
  }

  std::string Package(const std::vector<mapinfo::MapPackagePlan::Need>& needs) const {
    mapinfo::MapPackagePlan plan;
    plan.version = GetParam().version;
    plan.needs = needs;
    plan.fillerBytes = 70000;  // more than one .uz2 chunk
    return mapinfo::MakeMapPackage(plan);
  }

  RedirectJob Job() const {
    RedirectJob job;
    job.maps = {map};
    job.folder = Site.Path();
    job.game = {GetParam().game, Game.Path(), "", Game / "Cache/"};
    // Settings.ini does not exist until late in the test, so until then the retail list holds only
    // the game's own names.
    job.retail = RetailPackages(GetParam().game, Home / "Settings.ini");
    return job;
  }

  // For example "AddonTex.utx" becomes "AddonTex.utx.uz2" in the UT2003 case and "AddonTex.utx.uz"
  // in the UT case.
  std::string Compressed(const std::string& name) const { return name + GetParam().suffix; }

  TempDir Game, Home, Site;
  std::string map;
};

}  // namespace

TEST_P(RedirectFolder, WritesTheMapAndWhatItNeedsOnceLeavingOutRetailAndUnchanged) {
  const GameCase& g = GetParam();
  const std::string mapName = std::string("DM-Redirect") + g.mapExt;
  std::vector<RedirectProgress> seen;
  // The callback records every progress report and returns true, so the run goes on to the last
  // file.
  RedirectSummary first = MakeRedirectFiles(Job(), [&](const RedirectProgress& p) {
    seen.push_back(p);
    return true;
  });
  EXPECT_EQ(FolderNames(Site.Path()), Sorted({Compressed(mapName), Compressed("AddonTex.utx"),
                                              Compressed("AddonSounds.uax"), Compressed("DeepMesh.usx")}));
  EXPECT_EQ(first.written.size(), 4u);
  EXPECT_EQ(first.unchanged.size(), 0u);
  EXPECT_EQ(Sorted(first.retail), Sorted({g.retailScript, "Core", "Engine"}));
  EXPECT_EQ(first.missing, std::vector<std::string>{"Absent"});
  EXPECT_TRUE(first.failed.empty()) << first.failed[0];
  // One report per written file: the map comes first and the last report is numbered 4 of 4.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].file, mapName);
  EXPECT_EQ(seen[3].number, 4u);
  EXPECT_EQ(seen[3].total, 4u);
  // Each compressed file holds its source, byte for byte.
  for (const char* source : {"Textures/AddonTex.utx", "StaticMeshes/DeepMesh.usx"}) {
    const std::string name = fs::path(source).filename().string();
    std::string content, error;
    ASSERT_TRUE(redirect::DecodeRedirectBytes(Compressed(name), ReadFile(Site / Compressed(name)), content, error))
        << error;
    EXPECT_EQ(content, ReadFile(Game / source));
  }
  // The three retail names are the game's script package, Core and Engine; Absent is the one
  // missing dependency.
  EXPECT_EQ(RedirectCounts(first), "4 written, 0 skipped as unchanged, 3 skipped as retail, 1 missing dependency");

  // Again: every copy is newer than its file.
  RedirectSummary second = MakeRedirectFiles(Job());
  EXPECT_TRUE(second.written.empty());
  EXPECT_EQ(second.unchanged.size(), 4u);

  // A file changed since is written again, and only that one.
  WriteFileWithTime(Game / "Sounds/AddonSounds.uax", Package({}), 4102444800);  // 2100
  RedirectSummary third = MakeRedirectFiles(Job());
  // written holds full paths inside the site folder, not bare names.
  EXPECT_EQ(third.written, std::vector<std::string>{Site / Compressed("AddonSounds.uax")});

  // The user's own retail names, from Settings.ini; a stop asked for ends
  // the run before the next file.
  WriteFile(Home / "Settings.ini", "[Redirect]\r\nRetail= addonTEX , Other\r\n");
  // The folder is emptied so that the map counts as new and is written again, not skipped as
  // unchanged.
  fs::remove_all(Site.Path());
  fs::create_directories(Site.Path());
  // The report numbered 1 gets true and the report numbered 2 gets false, and afterwards the
  // folder holds only the map.
  RedirectSummary own = MakeRedirectFiles(Job(), [](const RedirectProgress& p) { return p.number < 2; });
  EXPECT_EQ(Sorted(own.retail), Sorted({g.retailScript, "Engine", "AddonTex"}));
  EXPECT_EQ(FolderNames(Site.Path()), std::vector<std::string>{Compressed(mapName)});
  EXPECT_TRUE(own.stopped);
}

// The name generator makes the test names end in UT or UT2003 rather than in a parameter index.
INSTANTIATE_TEST_SUITE_P(Games, RedirectFolder,
                         ::testing::Values(GameCase{1, "UT2003.ini", ".ut2", ".uz2", 120, "XGame"},
                                           GameCase{0, "UnrealTournament.ini", ".unr", ".uz", 69, "Botpack"}),
                         [](const auto& c) { return c.param.game == 0 ? "UT" : "UT2003"; });

TEST(RedirectFolderFailures, AnUnreadableMapIsNamedAndNothingOfItWritten) {
  TempDir game, site;
  WriteFile(game / "Maps/DM-Bad.ut2", "not a package");
  RedirectJob job;
  job.maps = {game / "Maps/DM-Bad.ut2", game / "Maps/DM-Gone.ut2"};
  job.folder = site.Path();
  job.game = {1, game.Path(), "", game / "Cache/"};
  const RedirectSummary done = MakeRedirectFiles(job);
  EXPECT_TRUE(done.written.empty());
  ASSERT_EQ(done.failed.size(), 2u);
  EXPECT_EQ(done.failed[0].rfind("DM-Bad.ut2: ", 0), 0u) << done.failed[0];
  EXPECT_EQ(done.failed[1].rfind("DM-Gone.ut2: ", 0), 0u) << done.failed[1];
  EXPECT_TRUE(fs::is_empty(site.Path()));
  EXPECT_NE(RedirectSummaryText(done, site.Path()).find("Not written:\n  DM-Bad.ut2: "), std::string::npos);
}
