// The demo game shows what the Needs list and Check Maps are for: a map
// whose texture package is missing and texture packages only in the Cache,
// each there a real package of the build its Cache entry names.
#include <gtest/gtest.h>

#include "demo/DemoGame.h"
#include "deps/Dependencies.h"
#include "mapinfo/Imports.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/GameEnvironment.h"
#include "support/TestEnv.h"

namespace {

std::vector<std::string> Statuses(const deps::PackageDependencies& found) {
  std::vector<deps::Dependency> needs = found.needs;
  deps::MissingFirst(needs);
  std::vector<std::string> rows;
  for (const deps::Dependency& d : needs) rows.push_back(d.name + " " + deps::StatusText(d.status));
  return rows;
}

}  // namespace

TEST(DemoGameNeeds, AMapLacksATexturePackageAndTwoFindOneOnlyInTheCache) {
  for (const int32_t game : {0, 1, 2}) {
    SCOPED_TRACE(game);
    TempDir root;
    const demo::DemoLayout l = demo::MakeDemoGame(root.Path(), "[Program]\r\n", game);
    const std::string maps = l.gameFolder + "Maps/", ext = GameInfoOf(game).mapExtension;
    const std::string cacheFile = l.gameFolder + "Cache/A0B1C2D3E4F5061728394A5B6C7D8E9F-1.uxx";
    const deps::PackageFinder finder({l.game, l.gameFolder, "", l.gameFolder + "Cache/"});

    const deps::PackageDependencies maul = deps::DependenciesOf(maps + "CTF-Maul" + ext, finder);
    EXPECT_EQ(Statuses(maul), (std::vector<std::string>{"MaulTex missing", "DownloadedTex only in Cache (convertible)",
                                                        "Engine found", "AntalusTex found"}));
    const deps::PackageDependencies asbestos = deps::DependenciesOf(maps + "DM-Asbestos" + ext, finder);
    EXPECT_EQ(Statuses(asbestos),
              (std::vector<std::string>{"DownloadedTex only in Cache (convertible)", "Engine found"}));
    ASSERT_EQ(asbestos.needs.size(), 2u);
    EXPECT_EQ(asbestos.needs[1].where, cacheFile);

    // The Cache's copy is the build its entry is named after, and a
    // package the reader can ask in turn.
    EXPECT_EQ(mapinfo::PackageGuidOfFile(cacheFile), "A0B1C2D3E4F5061728394A5B6C7D8E9F");
    EXPECT_EQ(Statuses(deps::DependenciesOf(cacheFile, finder)), (std::vector<std::string>{"Engine found"}));
    EXPECT_EQ(Statuses(deps::DependenciesOf(l.gameFolder + "Textures/AntalusTex.utx", finder)),
              (std::vector<std::string>{"Engine found"}));

    std::vector<std::string> all;
    for (const std::string& name : files::ListFileNames(maps))
      if (text::SameText(text::ExtractFileExt(name), ext)) all.push_back(name);
    const std::vector<deps::MapCheck> checks = deps::CheckMaps(maps, all, finder);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].map, "CTF-Maul" + ext);
    EXPECT_EQ(checks[0].missing, (std::vector<std::string>{"MaulTex"}));
    EXPECT_EQ(checks[0].error, "");
  }
}
