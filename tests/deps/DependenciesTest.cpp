/*
 * Tests the package search and the dependency reader against a fake game built in temporary
 * folders. The fixture writes a map package from a plan of its needs. Each test then adds INI
 * files, package files and a Cache index, builds a PackageFinder from the folders and checks two
 * things: the problems the finder reports, and the status and location DependenciesOf gives each
 * need. Read and list failures are simulated through the files fault hook.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "deps/Dependencies.h"
#include "mapinfo/PackageWriter.h"
#include "platform/Files.h"
#include "support/TestEnv.h"

using namespace deps;

namespace {

// A fake game with its own search paths, a per-user folder, a Cache and a
// map that needs a little of everything.
class Dependencies : public ::testing::Test {
 protected:
  // Clearing the fault hook keeps one test's simulated failure from reaching the next.
  void TearDown() override { files::SetFaultHook(nullptr); }

  // The leading 1 picks the game. The test near the end passes 0 instead and gets different paths
  // and map extension.
  GameFolders Folders() const { return {1, Game.Path(), User.Path(), Game / "Cache/"}; }

  // Writes the map into the game's Maps folder and returns its path. A song name adds a music
  // need.
  std::string Map(const std::vector<mapinfo::MapPackagePlan::Need>& needs, const std::string& song = "",
                  const std::string& name = "DM-Test.ut2") {
    mapinfo::MapPackagePlan plan;
    plan.needs = needs;
    plan.song = song;
    WriteFile(Game / ("Maps/" + name), mapinfo::MakeMapPackage(plan));
    return Game / ("Maps/" + name);
  }

  TempDir Game, User;
};

// Kinds are joined with commas, giving rows like "Engine Class found".
std::string Row(const Dependency& d) {
  std::string kinds;
  for (const std::string& k : d.kinds) kinds += (kinds.empty() ? "" : ",") + k;
  return d.name + " " + kinds + " " + StatusText(d.status);
}

}  // namespace

TEST_F(Dependencies, FoundAlongThePathsInTheCacheOrMissing) {
  // Only Core.System paths are searched. ../Nowhere under another section draws no problem, while
  // ../Extra is reported. The lower-case "paths=" key and backslashes still serve, as the MyStuff
  // copy of Trees shows.
  WriteFile(Game / "System/UT2003.ini",
            "[Engine.Engine]\r\nPaths=../Nowhere/*.utx\r\n"
            "[Core.System]\r\nCachePath=../Cache\r\n"
            "Paths=../System/*.u\r\nPaths=../Maps/*.ut2\r\nPaths=../Textures/*.utx\r\n"
            "paths=..\\MyStuff\\*.utx\r\nPaths=../Sounds/*.uax\r\nPaths=../Extra/*.usx\r\n");
  WriteFile(Game / "System/Engine.u", "");
  WriteFile(Game / "Textures/CityTex.utx", "");
  WriteFile(Game / "mystuff/CityTex.utx", "");  // a later path: the first wins
  WriteFile(Game / "mystuff/TREES.UTX", "");    // letter case of folder, name and extension ignored
  WriteFile(Game / "Sounds/AmbSounds.uax", "");
  WriteFile(Game / "Sounds/Trees.usx", "");  // not an extension that path takes
  WriteFile(Game / "music/level12.OGG", "");
  // The index names two packages by GUID, but only the first has its .uxx file.
  WriteFile(Game / "Cache/Cache.ini",
            "[Cache]\r\n0123456789ABCDEF0123456789ABCDEF=Tunes.umx\r\nFEDCBA9876543210FEDCBA9876543210=Gone.usx\r\n");
  WriteFile(Game / "Cache/0123456789ABCDEF0123456789ABCDEF.uxx", "");
  const std::string map = Map({{"CityTex", "Walls", "Texture", "Brick"},
                               {"Trees", "", "Texture", "Bark"},
                               {"AmbSounds", "Wind", "Sound", "Howl"},
                               {"Tunes", "", "Music", "Theme"},
                               {"Gone", "Rocks", "StaticMesh", "Rock"},
                               {"Absent", "", "Texture", "Void"},
                               {"DM-Test", "", "Texture", "Own"},
                               {"myLevel", "", "Texture", "Embedded"}},
                              "Level12");

  const PackageFinder finder(Folders());
  EXPECT_EQ(finder.IniPath(), Game / "System/UT2003.ini");
  ASSERT_EQ(finder.Problems().size(), 1u);
  EXPECT_NE(finder.Problems()[0].find("Paths=../Extra/*.usx"), std::string::npos) << finder.Problems()[0];
  EXPECT_NE(finder.Problems()[0].find("does not exist"), std::string::npos) << finder.Problems()[0];

  // Engine leads although the plan does not list it. The needs named DM-Test and myLevel are left
  // out. The song Level12 becomes a music file found in music/ in spite of its upper-case
  // extension.
  const PackageDependencies deps = DependenciesOf(map, finder);
  ASSERT_EQ(deps.error, "");
  EXPECT_EQ(deps.guid, "5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A");
  std::vector<std::string> rows;
  for (const Dependency& d : deps.needs) rows.push_back(Row(d));
  EXPECT_EQ(rows,
            (std::vector<std::string>{"Engine Class found", "CityTex Texture found", "Trees Texture found",
                                      "AmbSounds Sound found", "Tunes Music only in Cache (convertible)",
                                      "Gone StaticMesh missing", "Absent Texture missing", "Level12.ogg Music found"}));
  EXPECT_EQ(deps.needs[1].where, Game / "Textures/CityTex.utx");
  EXPECT_EQ(deps.needs[2].where, Game / "mystuff/TREES.UTX");
  EXPECT_EQ(deps.needs[4].where, Game / "Cache/0123456789ABCDEF0123456789ABCDEF.uxx");
  // Gone is in the index but its file is absent, so its note carries the GUID the index gives it.
  EXPECT_NE(deps.needs[5].note.find("FEDCBA9876543210FEDCBA9876543210"), std::string::npos);
  EXPECT_EQ(deps.needs[7].where, Game / "music/level12.OGG");
  EXPECT_EQ(MissingNames(deps), (std::vector<std::string>{"Gone", "Absent"}));
  EXPECT_EQ(finder.FindFile("trees.utx"), Game / "mystuff/TREES.UTX");
  // No searched path takes .usx, so Sounds/Trees.usx is never found.
  EXPECT_EQ(finder.FindFile("Trees.usx"), std::nullopt);

  // From this result: missing needs first in their own order, then those only in the Cache, then
  // found ones.
  std::vector<Dependency> sorted = deps.needs;
  MissingFirst(sorted);
  EXPECT_EQ(sorted[0].name, "Gone");
  EXPECT_EQ(sorted[1].name, "Absent");
  EXPECT_EQ(sorted[2].name, "Tunes");
  EXPECT_EQ(sorted[3].name, "Engine");
}

TEST_F(Dependencies, WhereTheSearchPathsComeFrom) {
  WriteFile(Game / "System/Engine.u", "");
  WriteFile(Game / "StaticMeshes/Trees.usx", "");
  WriteFile(Game / "Alt/Trees.usx", "");
  const std::string map = Map({{"Trees", "", "StaticMesh", "Oak"}});
  // The finder is rebuilt on each call so every INI written in between is picked up. Index 1 is
  // Trees because Engine comes first.
  auto where = [&] {
    const PackageFinder finder(Folders());
    return DependenciesOf(map, finder).needs[1].where;
  };
  // No INI: the game's own paths, and no complaint about the folders it lacks.
  {
    const PackageFinder finder(Folders());
    EXPECT_EQ(finder.IniPath(), "");
    EXPECT_TRUE(finder.Problems().empty()) << finder.Problems()[0];
  }
  EXPECT_EQ(where(), Game / "StaticMeshes/Trees.usx");
  // The install's INI, then the per-user copy before it.
  WriteFile(Game / "System/ut2003.INI", "[Core.System]\nPaths=../System/*.u\nPaths=../Alt/*.usx\n");
  EXPECT_EQ(where(), Game / "Alt/Trees.usx");
  // The per-user copy wins over the install's, and its section name is matched without regard to
  // case.
  WriteFile(User / "System/UT2003.ini", "[core.system]\nPaths=../System/*.u\nPaths=../StaticMeshes/*.usx\n");
  EXPECT_EQ(where(), Game / "StaticMeshes/Trees.usx");
  // An INI that cannot be read: said, and the next one serves.
  files::SetFaultHook([&](files::FileOp op, const std::string& p) {
    return op == files::FileOp::Read && p == User / "System/UT2003.ini";
  });
  const PackageFinder finder(Folders());
  EXPECT_EQ(finder.IniPath(), Game / "System/ut2003.INI");
  ASSERT_EQ(finder.Problems().size(), 1u);
  EXPECT_NE(finder.Problems()[0].find("cannot be read"), std::string::npos);
  // Unreal Tournament's own INI and paths.
  const PackageFinder ut({0, Game.Path(), "", Game / "Cache/"});
  EXPECT_EQ(ut.Paths().size(), 5u);
  EXPECT_EQ(ut.Paths()[1].entry, "../Maps/*.unr");
}

TEST_F(Dependencies, BadFoldersAndIndexesAreReportedNeverFatal) {
  WriteFile(Game / "System/UT2003.ini",
            "[Core.System]\nPaths=../Loop/*.utx\nPaths=../Locked/*.utx\nPaths=../Gone/*.utx\nPaths=Strange\n"
            "Paths=../Textures/*.utx\nMusicPath=../NoMusic\n");
  // A link that points to itself, reported as a folder that cannot be read.
  ASSERT_EQ(::symlink("Loop", (Game / "Loop").c_str()), 0);
  WriteFile(Game / "Locked/CityTex.utx", "");
  WriteFile(Game / "Textures/CityTex.utx", "");
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& p) { return op == files::FileOp::List && p == Game / "Locked"; });
  // An index that names a file that is gone, and one it cannot read.
  WriteFile(Game / "Cache/Cache.ini", "[Cache]\nAAAA=Absent.utx\n");
  const PackageFinder finder(Folders());
  const std::vector<std::string>& problems = finder.Problems();
  // One problem per bad entry, in INI order: the looping link, the unlistable folder, the missing
  // folder, the malformed entry, and the missing music folder.
  ASSERT_EQ(problems.size(), 5u);
  EXPECT_NE(problems[0].find("Loop"), std::string::npos);
  EXPECT_NE(problems[0].find("cannot be read"), std::string::npos);
  EXPECT_NE(problems[1].find("Locked"), std::string::npos);
  EXPECT_NE(problems[1].find("cannot be read"), std::string::npos);
  EXPECT_NE(problems[2].find("does not exist"), std::string::npos);
  EXPECT_NE(problems[3].find("Paths=Strange"), std::string::npos);
  EXPECT_NE(problems[4].find("MusicPath=../NoMusic"), std::string::npos);

  const std::string map = Map({{"CityTex", "", "Texture", "A"}, {"Absent", "", "Texture", "B"}});
  const PackageDependencies deps = DependenciesOf(map, finder);
  ASSERT_EQ(deps.needs.size(), 3u);
  // Locked cannot be listed, so its CityTex is skipped and the later Textures copy is found.
  EXPECT_EQ(deps.needs[1].where, Game / "Textures/CityTex.utx");
  EXPECT_EQ(deps.needs[2].status, Status::Missing);
  EXPECT_EQ(deps.needs[2].note, "Cache.ini names Absent.utx under AAAA, but its file is gone");

  // A package that is no package: its reason, no needs.
  WriteFile(Game / "Maps/DM-Bad.ut2", "not a package");
  const PackageDependencies bad = DependenciesOf(Game / "Maps/DM-Bad.ut2", finder);
  EXPECT_FALSE(bad.error.empty());
  EXPECT_TRUE(bad.needs.empty());
  // A Cache index that cannot be read is reported as the last problem, not as a failure.
  files::SetFaultHook([&](files::FileOp op, const std::string& p) {
    return op == files::FileOp::Read && p == Game / "Cache/Cache.ini";
  });
  const PackageFinder noIndex(Folders());
  EXPECT_NE(noIndex.Problems().back().find("Cache index"), std::string::npos) << noIndex.Problems().back();
}
