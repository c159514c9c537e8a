/*
 * Runs compress, decompress, redirect and rotation through the command line on a demo game and on
 * files in temporary folders, and checks outputs, statuses and what lands on disk. The first test
 * round-trips a package through .uz2 and, with --game ut, through .uz, then fills a redirect
 * folder. The second writes a map list into the game's main ini. The third puts redirect files in
 * the archive folder and treats them as archives for test, list, preview, install and uninstall.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliRunner.h"
#include "formats/redirect/ChunkedZlib.h"
#include "formats/redirect/UzFile.h"

namespace fs = std::filesystem;

TEST(CliRedirect, CompressDecompressAndRedirectFollowTheGame) {
  DemoFixture demo;
  TempDir work;
  // Fixed leading bytes followed by filler; each round trip below must give back exactly these
  // bytes.
  const std::string package = std::string("\xC1\x83\x2A\x9E", 4) + std::string(5000, 'p') + "LevelInfo";
  WriteFile(work / "DM-Cli.ut2", package);
  fs::create_directories(work / "redirect");

  CliResult uz2 = demo.Run({"compress", work / "DM-Cli.ut2"});
  EXPECT_EQ(uz2.status, 0) << uz2.err;
  // Without --to, the .uz2 is written beside the source with the suffix appended, and its path is
  // printed.
  EXPECT_EQ(uz2.out, work / "DM-Cli.ut2.uz2\n");
  // --game ut selects the .uz form instead of .uz2.
  CliResult uz = demo.Run({"--game", "ut", "compress", work / "DM-Cli.ut2", "--to", work / "redirect"});
  EXPECT_EQ(uz.status, 0) << uz.err;
  ASSERT_TRUE(Exists(work / "redirect/DM-Cli.ut2.uz"));

  // The source is moved away, so decompress has to recreate DM-Cli.ut2 from the .uz2.
  fs::rename(work / "DM-Cli.ut2", work / "original");
  CliResult back = demo.Run({"decompress", work / "DM-Cli.ut2.uz2"});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(ReadFile(work / "DM-Cli.ut2"), package);
  fs::create_directories(work / "back");
  back = demo.Run({"decompress", work / "redirect/DM-Cli.ut2.uz", "--to", work / "back"});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(ReadFile(work / "back/DM-Cli.ut2"), package);

  // One bad file among good ones: the others are done, the status is 1.
  WriteFile(work / "Wrong.u.uz", redirect::EncodeUz("x", "Right.u"));
  CliResult mixed = demo.Run({"decompress", work / "Wrong.u.uz", work / "DM-Cli.ut2.uz2", "--to", work / "back"});
  EXPECT_EQ(mixed.status, 1);
  // The mismatch is the only error reported and nothing is written for it, while the good file is
  // still decompressed.
  EXPECT_EQ(mixed.err, "Wrong.u.uz: holds Right.u, not Wrong.u\n");
  EXPECT_FALSE(Exists(work / "back/Wrong.u"));

  // A map of the Maps folder into a redirect folder, the game's own map
  // left out; a second run finds the copy up to date.
  fs::create_directories(work / "site");
  CliResult first = demo.Run({"redirect", "ctf_face.ut2", "DM-Antalus.ut2", "--to", work / "site"});
  EXPECT_EQ(first.status, 0) << first.err;
  // ctf_face.ut2 is written compressed; DM-Antalus and Engine are retail, so they are listed once
  // each and skipped.
  EXPECT_EQ(first.out, work / "site/ctf_face.ut2.uz2\nDM-Antalus\tretail\nEngine\tretail\n");
  EXPECT_EQ(first.err, "1 written, 0 skipped as unchanged, 2 skipped as retail, 0 missing dependencies\n");
  CliResult second = demo.Run({"redirect", "ctf_face.ut2", "--to", work / "site"});
  EXPECT_EQ(second.out, work / "site/ctf_face.ut2.uz2\tup to date\nEngine\tretail\n");

  // redirect without --to is a usage error, and so is compress to a folder that does not exist.
  EXPECT_EQ(demo.Run({"redirect", "DM-Antalus.ut2"}).status, 2);
  EXPECT_EQ(demo.Run({"compress", work / "original", "--to", work / "nowhere"}).status, 2);
  CliResult missing = demo.Run({"redirect", "DM-None.ut2", "--to", work / "site"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.rfind("DM-None.ut2: ", 0), 0u) << missing.err;
}

TEST(CliRedirect, RotationWritesTheMainIniKeepingACopy) {
  DemoFixture demo;
  TempDir home, work;
  const std::string ini = demo.Game + "System/UT2003.ini";
  const std::string before = "[Engine.Engine]\r\nX=1\r\n[XInterface.MapListCaptureTheFlag]\r\nMaps=CTF-Old\r\n";
  WriteFile(ini, before);
  WriteFile(work / "ctf.mps",
            "CTF-Maul.ut2\t54525\t03/02/2003 10:15:10\r\nCTF-Citadel.ut2\t54619\t03/02/2003 10:15:10\r\n");
  const std::vector<std::string> env = {"HOME=" + home.Path()};

  // For these runs HOME is replaced by an empty temporary folder.
  CliResult written = demo.Run({"rotation", "ctf", "--from", work / "ctf.mps"}, {}, env);
  EXPECT_EQ(written.status, 0) << written.err;
  // The original ini is kept byte for byte as .bak; only the CTF section then changes, its Maps
  // lines replaced by the list's maps without .ut2 and MapNum=1 added.
  EXPECT_EQ(ReadFile(ini + ".bak"), before);
  EXPECT_EQ(ReadFile(ini),
            "[Engine.Engine]\r\nX=1\r\n[XInterface.MapListCaptureTheFlag]\r\nMaps=CTF-Maul\r\nMaps=CTF-Citadel\r\n"
            "MapNum=1\r\n");
  CliResult shown = demo.Run({"rotation", "CTF", "--show"}, {}, env);
  EXPECT_EQ(shown.out, "CTF-Maul\nCTF-Citadel\n");

  // A rotation for AS is refused as a usage error.
  EXPECT_EQ(demo.Run({"rotation", "AS", "DM-X.ut2"}, {}, env).status, 2);
  fs::remove(ini);
  // With the ini removed, the write fails with status 1 and does not create a new ini.
  CliResult unreadable = demo.Run({"rotation", "DM", "DM-Antalus.ut2"}, {}, env);
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.err.rfind("Cannot read " + ini, 0), 0u) << unreadable.err;
  EXPECT_FALSE(Exists(ini));
}

// A redirect file in the archive folder is an archive of the package it
// holds for every archive command.
TEST(CliRedirect, ARedirectFileIsTestedListedPreviewedInstalledAndUninstalled) {
  DemoFixture demo;
  const std::string package = std::string("\xC1\x83\x2A\x9E", 4) + std::string(5000, 'p');
  WriteFile(demo.Archives + "DM-Packed.ut2.uz2", redirect::CompressChunked(package, 1));
  // The stored name, DM-Right.unr, does not match the file name, so installing it must be refused.
  WriteFile(demo.Archives + "DM-Wrong.unr.uz", redirect::EncodeUz(package, "DM-Right.unr"));

  CliResult tested = demo.Run({"test-archive", demo.Archives + "DM-Packed.ut2.uz2"});
  EXPECT_EQ(tested.status, 0) << tested.err;
  // An accepted archive prints 1 and its path.
  EXPECT_EQ(tested.out, "1\t" + demo.Archives + "DM-Packed.ut2.uz2\n");
  CliResult listed = demo.Run({"archives"});
  EXPECT_NE(listed.out.find("DM-Packed.ut2.uz2\t"), std::string::npos) << listed.out;
  CliResult info = demo.Run({"zip-info", "DM-Packed.ut2.uz2"});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("DM-Packed.ut2\t"), std::string::npos) << info.out;
  // zip-info lists the inner package without the .uz2 suffix and with its uncompressed size.
  EXPECT_NE(info.out.find("\t" + std::to_string(package.size()) + "\t"), std::string::npos) << info.out;

  CliResult dry = demo.Run({"install", "--dry-run", "DM-Packed.ut2.uz2"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("DM-Packed.ut2  "), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("  new\n"), std::string::npos) << dry.out;
  EXPECT_FALSE(Exists(demo.Game + "Maps/DM-Packed.ut2"));

  CliResult installed = demo.Run({"install", "DM-Packed.ut2.uz2"});
  EXPECT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(ReadFile(demo.Game + "Maps/DM-Packed.ut2"), package);
  EXPECT_FALSE(Exists(demo.Game + "Maps/DM-Packed.ut2.uz2"));

  // Refused with the reason, and nothing in the game.
  CliResult wrong = demo.Run({"install", "DM-Wrong.unr.uz"});
  // Only a nonzero status is required, and neither name may appear in Maps.
  EXPECT_NE(wrong.status, 0);
  EXPECT_NE((wrong.out + wrong.err).find("DM-Wrong.unr.uz: holds DM-Right.unr, not DM-Wrong.unr"), std::string::npos)
      << wrong.err;
  EXPECT_FALSE(Exists(demo.Game + "Maps/DM-Wrong.unr"));
  EXPECT_FALSE(Exists(demo.Game + "Maps/DM-Right.unr"));

  CliResult uninstalled = demo.Run({"--yes", "uninstall", "DM-Packed.ut2"});
  EXPECT_EQ(uninstalled.status, 0) << uninstalled.err;
  EXPECT_FALSE(Exists(demo.Game + "Maps/DM-Packed.ut2"));
  // Uninstall removes the installed package but leaves the archive in place.
  EXPECT_TRUE(Exists(demo.Archives + "DM-Packed.ut2.uz2"));
}
