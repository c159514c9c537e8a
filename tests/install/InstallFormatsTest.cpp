// Install runs over the other archive formats the component reads: the
// games' installer packages, 7-Zip and RAR. Each goes through the cases of
// a ZIP archive: placement by extension, Smart Install, the record, and
// Uninstall; a package's own setup files stay out of the game.
#include <gtest/gtest.h>

#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "support/FormatFixtures.h"
#include "support/InstallStand.h"
#include "support/TestEnv.h"
#include "support/UmodFixtures.h"
#include "ui/TForm1.h"

namespace {

using formatfixture::Kind;

const dates::LocalTime kTime = dates::FromParts(2003, 1, 2, 10, 20, 30);
const std::string kDate = "01/02/2003 10:20:30";

int64_t Unix(dates::LocalTime t) { return dates::ToUnixTime(t); }

class InstallFormatsTest : public ::testing::TestWithParam<Kind>, protected InstallStand {
 protected:
  void SetUp() override { StartOnGame(); }
  std::string Name(const std::string& stem) const { return stem + formatfixture::ExtensionOf(GetParam()); }
  // An archive of the test's kind whose members are all dated `time`.
  std::string Write(const std::string& stem, const std::vector<formatfixture::Member>& members,
                    dates::LocalTime time = kTime) {
    const std::string name = Name(stem);
    formatfixture::WriteArchive(GetParam(), Archives / name, members, Unix(time));
    return name;
  }
  void Install(const std::string& name) { InstallPaths({Archives / name}); }
};

}  // namespace

TEST_P(InstallFormatsTest, FilesLandByExtensionAreRecordedAndUninstalled) {
  WriteFile(app.Game / "System/Manifest.ini", "the game's own");
  std::vector<formatfixture::Member> members = {{"Textures\\Pack.utx", "texture"},
                                                {"Maps\\DM-Pack.ut2", "the map"},
                                                {"Help\\Readme.txt", "read me"},
                                                {"Sounds\\Pack.uax", "sound"}};
  if (GetParam() == Kind::Package) {
    members.insert(members.begin(), {"System\\Manifest.ini", "[Setup]\r\nProduct=Pack\r\n"});
    members.push_back({"System\\Manifest.int", "[Setup]\r\nLocalProduct=Pack\r\n"});
  }
  const std::string name = Write("pack", members);
  Install(name);

  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Pack.ut2"), "the map");
  EXPECT_EQ(ReadFile(app.Game / "Textures/Pack.utx"), "texture");
  EXPECT_EQ(ReadFile(app.Game / "Help/Readme.txt"), "read me");
  EXPECT_EQ(ReadFile(app.Game / "Sounds/Pack.uax"), "sound");
  EXPECT_EQ(files::StatFile(app.Game / "Maps/DM-Pack.ut2")->mtimeSec, Unix(kTime));
  // The package's setup files never reach the game, and nothing is said.
  EXPECT_EQ(ReadFile(app.Game / "System/Manifest.ini"), "the game's own");
  EXPECT_FALSE(files::FileExists(app.Game / "System/Manifest.int"));
  const std::string record = "DM-Pack.ut2\t" + kDate + "\t" + name + "\t" + ArchiveDate(name) + "\tPack.utx\t" + kDate +
                             "\tReadme.txt\t" + kDate + "\tPack.uax\t" + kDate + "\t";
  EXPECT_EQ(Log(), std::vector<std::string>{record});
  EXPECT_TRUE(app.Dialogs.Messages.empty());
  EXPECT_TRUE(app.Dialogs.Errors.empty());
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
  EXPECT_TRUE(files::ListDirectory(app.Home / "Zips").empty());

  // The archive is no file of the game: Uninstall leaves it alone.
  std::vector<std::string> files;
  installlog::RecordFileList(record, files, false);
  EXPECT_EQ(files, (std::vector<std::string>{"DM-Pack.ut2", "Pack.utx", "Readme.txt", "Pack.uax"}));
  form->ResetMainGrid(1);
  form->StringGrid1.SetCell(1, 1, "DM-Pack.ut2");
  form->StringGrid1.Row = 1;
  app.Dialogs.Answers = {true};
  form->UninstallMap1Click();
  EXPECT_EQ(form->StatusBar1.Panels[0], "DM-Pack.ut2 Uninstalled.");
  for (const char* gone : {"Maps/DM-Pack.ut2", "Textures/Pack.utx", "Help/Readme.txt", "Sounds/Pack.uax"})
    EXPECT_FALSE(files::FileExists(app.Game / gone)) << gone;
  EXPECT_TRUE(files::FileExists(Archives / name));
  EXPECT_TRUE(Log().empty());
}

TEST_P(InstallFormatsTest, SmartInstallAndInstallOlderDecideOverExistingFiles) {
  // Existing files: one dated later than the archive's files, one earlier.
  struct Case {
    bool smart, older;
    bool laterReplaced, earlierReplaced;
  };
  for (const Case& c : {Case{true, false, false, true}, Case{true, true, true, true}, Case{false, false, false, false},
                        Case{false, true, true, true}}) {
    SCOPED_TRACE(testing::Message() << "smart " << c.smart << " older " << c.older);
    WriteFile(app.Game / "Textures/Later.utx", "old later");
    files::SetFileTime(app.Game / "Textures/Later.utx", Unix(kTime + 3600 * 1000));
    WriteFile(app.Game / "Textures/Earlier.utx", "old earlier");
    files::SetFileTime(app.Game / "Textures/Earlier.utx", Unix(kTime - 3600 * 1000));
    form->Settings.SmartInstall = c.smart;
    form->Settings.InstallOlder = c.older;
    Install(Write("smart", {{"Later.utx", "new later"}, {"Earlier.utx", "new earlier"}}));
    EXPECT_EQ(ReadFile(app.Game / "Textures/Later.utx"), c.laterReplaced ? "new later" : "old later");
    EXPECT_EQ(ReadFile(app.Game / "Textures/Earlier.utx"), c.earlierReplaced ? "new earlier" : "old earlier");
    EXPECT_TRUE(app.Dialogs.Errors.empty());
    EXPECT_TRUE(files::ListDirectory(app.Home / "Zips").empty());
  }
}

TEST_P(InstallFormatsTest, ANameThatIsNotAnArchiveOfItsKindIsRefused) {
  const std::string name = Name("fake");
  WriteFile(Archives / name, "only text\r\n");
  Install(name);
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(app.Dialogs.Messages[0], name + " encountered some errors.\nZip Erro Code: 2\nZip Error Message: " + name +
                                         " is an unsusported archive format.");
  EXPECT_TRUE(Log().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, InstallFormatsTest, ::testing::ValuesIn(formatfixture::AllKinds()),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                           return formatfixture::KindName(param.param);
                         });

// A package whose data does not match its checksum places nothing: what
// was extracted before the end of the package is taken back.

class InstallPackage : public ::testing::Test, protected InstallStand {
 protected:
  void SetUp() override { StartOnGame(); }
};

TEST_F(InstallPackage, ADamagedPackagePlacesNothingAndSaysSo) {
  std::string bytes = umodfixture::MakeUmod({{"Maps\\DM-Bad.ut2", "map data"}, {"Bad.utx", "texture"}});
  bytes[2] ^= 0x20;  // inside the first member
  WriteFile(Archives / "bad.umod", bytes);
  form->StartInstallRun({Archives / "bad.umod"});
  app.WaitForWorkers();
  EXPECT_FALSE(files::FileExists(app.Game / "Maps/DM-Bad.ut2"));
  EXPECT_FALSE(files::FileExists(app.Game / "Textures/Bad.utx"));
  EXPECT_TRUE(files::ListDirectory(app.Home / "Zips").empty());
  // The package's entries are recorded all the same.
  std::vector<std::string> log;
  installlog::LoadInstallLog(app.Home / "UT2K3Install.log", log);
  ASSERT_EQ(log.size(), 1u);
  std::vector<std::string> names;
  installlog::RecordFileList(log[0], names, true);
  EXPECT_EQ(names, (std::vector<std::string>{"DM-Bad.ut2", "bad.umod", "Bad.utx"}));
  ASSERT_FALSE(app.Dialogs.Messages.empty());
  EXPECT_NE(app.Dialogs.Messages[0].find("Zip Erro Code: 10203"), std::string::npos) << app.Dialogs.Messages[0];
  EXPECT_NE(app.Dialogs.Messages[0].find("bad.umod"), std::string::npos);
}

// Members that share their data would let a small package fill the disk.
TEST_F(InstallPackage, OverlappingMembersRefuseThePackageBeforeAnythingIsWritten) {
  std::string bytes = umodfixture::MakeUmod({{"First.utx", "0123456789"}, {"Second.utx", "abcdefghij"}});
  // The second member's offset (the directory's second record) moved onto
  // the first member's data.
  const size_t record = bytes.find("Second.utx") + sizeof("Second.utx");
  umodfixture::PutLittleEndian32(bytes, record, 5);
  umodfixture::Reseal(bytes);
  WriteFile(Archives / "overlap.umod", bytes);
  form->StartInstallRun({Archives / "overlap.umod"});
  app.WaitForWorkers();
  EXPECT_FALSE(files::FileExists(app.Game / "Textures/First.utx"));
  EXPECT_FALSE(files::FileExists(app.Game / "Textures/Second.utx"));
  EXPECT_FALSE(files::FileExists(app.Home / "UT2K3Install.log"));
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  EXPECT_NE(app.Dialogs.Messages[0].find("overlaps another entry's"), std::string::npos) << app.Dialogs.Messages[0];
}
