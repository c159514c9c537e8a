// A designated folder in Settings.ini that leads outside the game folder is
// refused, with a message and a failing exit status, by every command that
// places, converts or deletes a file; nothing outside the game is touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliRunner.h"
#include "platform/IniFile.h"
#include "settings/SettingsFile.h"

namespace {

void SetMapFolder(const DemoFixture& demo, const std::string& folder) {
  ini::IniFile settings(demo.Home + "Settings.ini");
  settings.WriteString("Folders", ".ut2", folder);
  settings.UpdateFile();
}

bool Refused(const CliResult& r) { return r.err.find("leads outside the game folder") != std::string::npos; }

}  // namespace

TEST(OutsideFolder, TheRuleForWhereAFileGoes) {
  struct Case {
    std::string root, folder, expected;
  } cases[] = {
      {"/g/", "Maps", "/g/Maps/"},
      {"/g/", "", "/g//"},  // an empty value is the game folder itself
      {"/g/", "Sub/Deeper", "/g/Sub/Deeper/"},
      {"/g/", "../Outside", ""},
      {"/g/", "Maps/../../x", ""},
      {"/g/", "..\\x", ""},
      {"/g/", "/etc", ""},
      {"/g/", "C:\\Games", ""},
      {"", "Maps", ""},  // no game found
  };
  for (const Case& c : cases) {
    std::string refusal;
    EXPECT_EQ(GameFileFolder(c.root, c.folder, "DM-X.ut2", &refusal), c.expected) << c.folder;
    EXPECT_EQ(refusal.empty(), !c.expected.empty()) << c.folder;
  }
}

TEST(OutsideFolder, InstallConvertAndUninstallRefuseIt) {
  DemoFixture demo;
  const std::string outside = demo.Dir / "Outside";
  std::filesystem::create_directories(outside);
  SetMapFolder(demo, "../Outside");

  CliResult install = demo.Run({"install", "DM-Plain.zip"});
  EXPECT_EQ(install.status, 1);
  EXPECT_TRUE(Refused(install)) << install.err;

  CliResult convert = demo.Run({"cache", "convert", "--all"});
  EXPECT_EQ(convert.status, 1);
  EXPECT_TRUE(Refused(convert)) << convert.err;
  EXPECT_TRUE(std::filesystem::is_empty(outside));

  // Installed while the folder was right; the folder then points away.
  SetMapFolder(demo, "Maps");
  ASSERT_EQ(demo.Run({"install", "DM-Plain.zip"}).status, 0);
  SetMapFolder(demo, outside);
  WriteFile(outside + "/DM-Plain.ut2", "not ours");
  CliResult uninstall = demo.Run({"--yes", "uninstall", "DM-Plain.ut2"});
  EXPECT_EQ(uninstall.status, 1);
  EXPECT_TRUE(Refused(uninstall)) << uninstall.err;
  EXPECT_EQ(ReadFile(outside + "/DM-Plain.ut2"), "not ours");
  EXPECT_TRUE(std::filesystem::exists(demo.Game + "Maps/DM-Plain.ut2"));
}
