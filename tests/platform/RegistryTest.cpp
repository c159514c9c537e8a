/*
 * Exercises the registry reader over a system.reg written into a temporary prefix. Key and value
 * look-ups ignore case, and quoted and typed string values are unescaped. A missing or damaged
 * file yields no usable folder value, and drive-letter paths map onto the prefix's drive folders.
 * Each test builds its own prefix, so the tests share no registry state.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Registry.h"
#include "support/TestEnv.h"

namespace {
// Holds one key with the folder value, one without it, and a key with escaped quotes and a typed
// string. Backslashes are doubled as the file stores them, and the reader must get past the
// header, timestamps and #time line.
const char* kSystemReg =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2003] 1700000000\n"
    "#time=1d9f0c0c0c0c0c0\n"
    "\"Folder\"=\"C:\\\\UT2003\"\n"
    "\"Version\"=dword:00000001\n"
    "\n"
    "[Software\\\\Unreal Technology\\\\Installed Apps\\\\UnrealTournament] 1700000000\n"
    "\"Other\"=\"x\"\n"
    "\n"
    "[Software\\\\Odd] 1\n"
    "\"Quoted\"=\"a \\\"b\\\" c\"\n"
    "\"Wrapped\"=str(2):\"%SystemRoot%\\\\x\"\n";
}  // namespace

TEST(WineRegistry, ReadsKeysAndValuesWithoutCase) {
  TempDir prefix;
  WriteFile(prefix / "system.reg", kSystemReg);
  registry::WineRegistry reg(prefix.Path());
  // The key is asked for in upper case while the file spells it in mixed case.
  auto ut2003 = reg.ReadString("SOFTWARE\\Unreal Technology\\Installed Apps\\UT2003", "Folder");
  EXPECT_TRUE(ut2003.keyExists);
  EXPECT_EQ(ut2003.value, "C:\\UT2003");
  auto ut = reg.ReadString("SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament", "Folder");
  EXPECT_TRUE(ut.keyExists);  // the key without the value
  EXPECT_EQ(ut.value, "");
  EXPECT_TRUE(reg.ReadString("software\\unreal technology", "x").keyExists);  // has sub-keys
  EXPECT_FALSE(reg.ReadString("SOFTWARE\\Nothing", "Folder").keyExists);
  EXPECT_EQ(reg.ReadString("Software\\Odd", "Quoted").value, "a \"b\" c");
  // The str(2): prefix is dropped and the percent variable is kept as written.
  EXPECT_EQ(reg.ReadString("Software\\Odd", "Wrapped").value, "%SystemRoot%\\x");
}

TEST(WineRegistry, MissingTruncatedOrMalformedFilesHoldNoGame) {
  std::string full = kSystemReg;
  struct Case {
    const char* name;
    std::optional<std::string> content;
  } cases[] = {
      {"missing", std::nullopt},
      {"truncated in the key line", full.substr(0, full.find("UT2003]") + 3)},
      {"garbage", std::string("\x00\xff\xfe[[[\"\"=\n\\\\\\", 12)},
      {"unclosed value", "[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2003\n\"Folder\"=\"C:\\\\UT"},
  };
  // Each damaged form only has to return no folder text; whether the key is reported as existing
  // is left open.
  for (const auto& c : cases) {
    TempDir prefix;
    // The missing case writes no file at all.
    if (c.content) WriteFile(prefix / "system.reg", *c.content);
    registry::WineRegistry reg(prefix.Path());
    auto r = reg.ReadString("SOFTWARE\\Unreal Technology\\Installed Apps\\UT2003", "Folder");
    EXPECT_TRUE(!r.keyExists || r.value.empty()) << c.name;
  }
}

TEST(WineRegistry, MapsDrivePathsIntoThePrefix) {
  TempDir prefix;
  registry::WineRegistry none(prefix.Path());
  EXPECT_EQ(none.MapPath("C:\\UT2003"), "C:\\UT2003");  // no drive in the prefix: as it is
  std::filesystem::create_directories(prefix / "drive_c");
  registry::WineRegistry driveC(prefix.Path());
  // Once drive_c exists, the drive letter and backslashes become a path under it.
  EXPECT_EQ(driveC.MapPath("C:\\UT2003"), prefix / "drive_c/UT2003");
  // The lower-case drive letter maps the same way, and a trailing backslash becomes a trailing
  // slash.
  EXPECT_EQ(driveC.MapPath("c:\\Games\\UT2003\\"), prefix / "drive_c/Games/UT2003/");
  std::filesystem::create_directories(prefix / "dosdevices");
  std::filesystem::create_symlink("/", prefix / "dosdevices/z:");
  // Other drives go through the dosdevices entry named for the drive in lower case, and that link
  // is not resolved in the result.
  EXPECT_EQ(driveC.MapPath("Z:\\opt\\ut2003"), prefix / "dosdevices/z:/opt/ut2003");
  EXPECT_EQ(driveC.MapPath("Q:\\x"), "Q:\\x");  // an unknown drive: as it is
  // A path with no drive letter comes back unchanged.
  EXPECT_EQ(driveC.MapPath("/opt/ut2003"), "/opt/ut2003");
}
