// Redirect files (.uz2, .uz) installed: one in the archive folder is an
// archive of the one package it holds, and one stored in another archive
// is installed unpacked. Both go where any archive's files go: the folder
// of the unpacked file's extension, the record, the preview, Uninstall,
// Smart Install and the check for another build; a file that cannot be
// unpacked leaves the game as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "formats/redirect/ChunkedZlib.h"
#include "formats/redirect/UzFile.h"
#include "install/InstallPreview.h"
#include "mapinfo/PackageWriter.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "support/InstallStand.h"
#include "support/ZipFixtures.h"

namespace {

const dates::LocalTime kTime = dates::FromParts(2003, 1, 2, 10, 20, 30);
const std::string kDate = "01/02/2003 10:20:30";
int64_t Unix(dates::LocalTime t) { return dates::ToUnixTime(t); }

// What a redirect file holds: a game package, by its first four bytes.
std::string Package(const std::string& text) { return std::string("\xC1\x83\x2A\x9E", 4) + text; }

std::string Uz2(const std::string& content) { return redirect::CompressChunked(content, 1); }

std::string DamagedUz2(const std::string& content) {
  std::string bytes = Uz2(content);
  bytes[8 + static_cast<unsigned char>(bytes[0]) - 1] ^= 0x55;  // the first chunk's checksum, its header intact
  return bytes;
}

// Every file under the folder, relative to it.
std::vector<std::string> Tree(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file()) names.push_back(e.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Case {
  const char* title;
  std::string archive;  // its file name in the archive folder
  std::string bytes;
  std::vector<std::pair<std::string, std::string>> placed;  // game path, content
  // The record's names in its order, the archive second; none: no record.
  std::vector<std::string> record;
  // "file | folder | action", the folder below the game; each the start of its row.
  std::vector<std::string> preview;
  std::string said;       // in a message of the run; empty: nothing is said
  std::string uninstall;  // the map Uninstall takes away again
};

std::vector<Case> Cases() {
  const std::string map = Package(std::string(3000, 'm'));
  return {
      {"OneFileUz2",
       "DM-Foo.ut2.uz2",
       Uz2(map),
       {{"Maps/DM-Foo.ut2", map}},
       {"DM-Foo.ut2", "DM-Foo.ut2.uz2"},
       {"DM-Foo.ut2 | Maps/ | new"},
       "",
       "DM-Foo.ut2"},
      // Named by the file, the stored name matching it in another case.
      {"OneFileUz",
       "DM-Bar.unr.uz",
       redirect::EncodeUz(map, "dm-bar.UNR"),
       {{"Maps/DM-Bar.unr", map}},
       {"DM-Bar.unr", "DM-Bar.unr.uz"},
       {"DM-Bar.unr | Maps/ | new"},
       "",
       "DM-Bar.unr"},
      {"UzHoldingAnotherName",
       "DM-Baz.unr.uz",
       redirect::EncodeUz(map, "DM-Other.unr"),
       {},
       {},
       {" |  | not installed: nothing could be read from it (Unable to read the archive: DM-Baz.unr.uz: holds "
        "DM-Other.unr, not DM-Baz.unr)"},
       "DM-Baz.unr.uz: holds DM-Other.unr, not DM-Baz.unr",
       ""},
      {"DamagedUz2",
       "DM-Bad.ut2.uz2",
       DamagedUz2(map),
       {},
       {},
       {" |  | not installed: nothing could be read from it (Unable to read the archive: DM-Bad.ut2.uz2: corrupt "
        "or not a .uz2"},
       "DM-Bad.ut2.uz2: corrupt or not a .uz2",
       ""},
      {"NotAPackage",
       "Notes.txt.uz2",
       Uz2("plain text"),
       {},
       {},
       {" |  | not installed: nothing could be read from it (Unable to read the archive: Notes.txt.uz2: does not "
        "hold a game package)"},
       "Notes.txt.uz2: does not hold a game package",
       ""},
      // Members stored as redirect files, beside a plain one.
      {"ZipWithPackedMembers",
       "pack.zip",
       zipfixture::MakeZip({{"Textures/Zip.utx", Package("texture"), Unix(kTime)},
                            {"Maps/DM-Zip.ut2.uz2", Uz2(map), Unix(kTime)},
                            {"System/Extra.u.UZ", redirect::EncodeUz(Package("code"), "Extra.u"), Unix(kTime)}}),
       {{"Maps/DM-Zip.ut2", map}, {"Textures/Zip.utx", Package("texture")}, {"System/Extra.u", Package("code")}},
       {"DM-Zip.ut2", "pack.zip", "Zip.utx", "Extra.u"},
       {"Zip.utx | Textures/ | new", "DM-Zip.ut2 | Maps/ | new", "Extra.u | System/ | new"},
       "",
       "DM-Zip.ut2"},
      // A member that cannot be unpacked is recorded like any entry that
      // was not extracted; the others are installed.
      {"ZipWithABadPackedMember",
       "mixed.zip",
       zipfixture::MakeZip({{"Maps/DM-Ok.ut2", map, Unix(kTime)},
                            {"Maps/DM-Odd.unr.uz", redirect::EncodeUz(map, "DM-Else.unr"), Unix(kTime)}}),
       {{"Maps/DM-Ok.ut2", map}},
       {"DM-Ok.ut2", "mixed.zip", "DM-Odd.unr"},
       {"DM-Ok.ut2 | Maps/ | new", "DM-Odd.unr | Maps/ | new"},
       "DM-Odd.unr.uz: holds DM-Else.unr, not DM-Odd.unr",
       "DM-Ok.ut2"},
  };
}

class InstallRedirect : public ::testing::TestWithParam<Case>, protected InstallStand {
 protected:
  void SetUp() override { StartOnGame(); }
};

bool AnyContains(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

}  // namespace

TEST_P(InstallRedirect, InstallsRecordsPreviewsAndUninstalls) {
  const Case& c = GetParam();
  WriteFileWithTime(Archives / c.archive, c.bytes, Unix(kTime));
  const std::vector<std::string> gameBefore = Tree(app.Game.Path());

  // The preview first: it writes nothing.
  std::vector<std::string> preview;
  for (const installer::PreviewRow& row : installer::PreviewInstall({Archives / c.archive}, form->InstallSetup())) {
    EXPECT_EQ(row.archive, c.archive);
    std::string folder = row.folder;
    if (folder.rfind(app.Game.Path(), 0) == 0) folder = folder.substr(app.Game.Path().size());
    preview.push_back(row.entry + " | " + folder + " | " + row.action);
  }
  ASSERT_EQ(preview.size(), c.preview.size()) << testing::PrintToString(preview);
  for (size_t i = 0; i < preview.size(); ++i) EXPECT_EQ(preview[i].rfind(c.preview[i], 0), 0u) << preview[i];
  EXPECT_EQ(Tree(app.Game.Path()), gameBefore);

  InstallPaths({Archives / c.archive});
  std::vector<std::string> expectedTree = gameBefore;
  for (const auto& [path, content] : c.placed) {
    EXPECT_EQ(ReadFile(app.Game / path), content) << path;
    EXPECT_EQ(files::StatFile(app.Game / path)->mtimeSec, Unix(kTime)) << path;
    expectedTree.push_back(path);
  }
  std::sort(expectedTree.begin(), expectedTree.end());
  // Nothing else reaches the game: no packed file, no half-written one.
  EXPECT_EQ(Tree(app.Game.Path()), expectedTree);
  EXPECT_TRUE(files::ListDirectory(app.Home / "Zips").empty());
  if (c.said.empty()) {
    EXPECT_TRUE(app.Dialogs.Messages.empty()) << app.Dialogs.Messages.front();
  } else {
    EXPECT_TRUE(AnyContains(app.Dialogs.Messages, c.said)) << testing::PrintToString(app.Dialogs.Messages);
  }
  if (c.record.empty()) {
    EXPECT_TRUE(Log().empty());
    return;
  }
  std::string record;
  for (const std::string& name : c.record) record += name + "\t" + kDate + "\t";
  EXPECT_EQ(Log(), std::vector<std::string>{record});

  form->ResetMainGrid(1);
  form->StringGrid1.SetCell(1, 1, c.uninstall);
  form->StringGrid1.Row = 1;
  app.Dialogs.Answers = {true};
  form->UninstallMap1Click();
  EXPECT_EQ(form->StatusBar1.Panels[0], c.uninstall + " Uninstalled.");
  EXPECT_EQ(Tree(app.Game.Path()), gameBefore);
  EXPECT_TRUE(Exists(Archives / c.archive));
  EXPECT_TRUE(Log().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, InstallRedirect, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.title); });

class InstallRedirectOverGame : public ::testing::Test, protected InstallStand {
 protected:
  void SetUp() override { StartOnGame(); }
};

// The unpacked file is what Smart Install dates and what the build check
// reads: a newer game file stays, an older one of another build is replaced
// and named.
TEST_F(InstallRedirectOverGame, SmartInstallAndTheBuildCheckSeeTheUnpackedFile) {
  auto map = [](char build) {
    mapinfo::MapPackagePlan plan;
    plan.guid = std::string(16, build);
    return mapinfo::MakeMapPackage(plan);
  };
  WriteFileWithTime(app.Game / "Maps/DM-Old.ut2", map('A'), Unix(kTime) - 60);
  WriteFileWithTime(app.Game / "Maps/DM-New.unr", map('A'), Unix(kTime) + 60);
  WriteFileWithTime(Archives / "DM-Old.ut2.uz2", Uz2(map('C')), Unix(kTime));
  WriteFile(Archives / "maps.zip",
            zipfixture::MakeZip({{"DM-New.unr.uz", redirect::EncodeUz(map('C'), "DM-New.unr"), Unix(kTime)}}));

  std::vector<std::string> actions;
  for (const installer::PreviewRow& row :
       installer::PreviewInstall({Archives / "DM-Old.ut2.uz2", Archives / "maps.zip"}, form->InstallSetup()))
    actions.push_back(row.entry + ": " + row.action);
  EXPECT_EQ(actions, (std::vector<std::string>{"DM-Old.ut2: replace (another build)",
                                               "DM-New.unr: keep (the game's file is newer)"}));

  InstallPaths({Archives / "DM-Old.ut2.uz2", Archives / "maps.zip"});
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Old.ut2"), map('C'));
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-New.unr"), map('A'));
  EXPECT_EQ(app.Dialogs.Messages,
            (std::vector<std::string>{"DM-Old.ut2 replaces another build of the same package: servers that have the "
                                      "old one will refuse to let you join"}));
}
