// deps and check-maps on the demo game, which has a map whose texture
// package is missing and one whose texture package is only in its Cache.
#include <gtest/gtest.h>

#include "cli/CliRunner.h"
#include "mapinfo/PackageWriter.h"

TEST(CliDeps, WhatMapsAndPackagesNeedAndWhereTheGameFindsIt) {
  DemoFixture demo;
  const std::string& game = demo.Game;
  // Each row is map, package, kind, state and the file the game would load, tab-separated; a
  // missing package has an empty path, and one only in Cache points at its cache file.
  CliResult r = demo.Run({"deps", "DM-Antalus.ut2", "CTF-Maul.ut2", "DM-Asbestos.ut2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "DM-Antalus.ut2\tEngine\tClass\tfound\t" + game + "System/Engine.u\n" +
                       "DM-Antalus.ut2\tAntalusTex\tTexture\tfound\t" + game + "Textures/AntalusTex.utx\n" +
                       "CTF-Maul.ut2\tEngine\tClass\tfound\t" + game + "System/Engine.u\n" +
                       "CTF-Maul.ut2\tMaulTex\tTexture\tmissing\t\n" +
                       "CTF-Maul.ut2\tDownloadedTex\tTexture\tonly in Cache (convertible)\t" + game +
                       "Cache/A0B1C2D3E4F5061728394A5B6C7D8E9F-1.uxx\n" + "CTF-Maul.ut2\tAntalusTex\tTexture\tfound\t" +
                       game + "Textures/AntalusTex.utx\n" + "DM-Asbestos.ut2\tEngine\tClass\tfound\t" + game +
                       "System/Engine.u\n" + "DM-Asbestos.ut2\tDownloadedTex\tTexture\tonly in Cache (convertible)\t" +
                       game + "Cache/A0B1C2D3E4F5061728394A5B6C7D8E9F-1.uxx\n");

  // A texture package, named bare and found along the game's paths.
  mapinfo::PackageWriter w(120);
  const int32_t base = w.Import("Core", "Package", 0, "MaulTex");
  w.Import("Engine", "Texture", base, "Stone");
  WriteFile(game + "Textures/Deep.utx", w.Build());
  // deep.UTX finds Textures/Deep.utx despite the different case; the unreadable second argument
  // makes the status 1 while the first one is still reported.
  r = demo.Run({"deps", "deep.UTX", "DM-Nowhere.ut2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "deep.UTX\tMaulTex\tTexture\tmissing\t\n");
  EXPECT_NE(r.err.find("DM-Nowhere.ut2: cannot be read (No such file or directory)"), std::string::npos) << r.err;

  // Without a filter only packages that are missing count, so CTF-Maul is listed for MaulTex but
  // not for the Cache-only DownloadedTex.
  r = demo.Run({"check-maps"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "CTF-Maul.ut2\tMaulTex\n");
  EXPECT_NE(r.err.find("1 of "), std::string::npos) << r.err;
  // Limited to DM maps, none of which lacks a package, so the status is 0 and there is no output.
  r = demo.Run({"check-maps", "DM"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}
