// The program's own files (Settings.ini, the install log, map lists, the
// cache index) are never replaced by less than they held.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TextLines.h"
#include "support/TestEnv.h"

namespace {

using namespace std::string_literals;

struct HookReset {
  ~HookReset() { files::SetFaultHook(nullptr); }
};

// The two writers every such file goes through: an INI key write and a
// whole list of lines. Each throws files::FileError when refused.
struct Writer {
  const char* name;
  std::function<void(const std::string& path)> write;
};

const Writer kWriters[] = {
    {"ini",
     [](const std::string& path) {
       ini::IniFile f(path);
       f.WriteInteger("Program", "Game", 1);
       f.UpdateFile();
     }},
    {"lines", [](const std::string& path) { textlines::SaveToFile(path, {"new"}); }},
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

}  // namespace

TEST(ProgramFileWrite, RefusesToReplaceAFileItCouldNotReadOrThatHasNoWriteBits) {
  HookReset reset;
  for (const Writer& w : kWriters) {
    TempDir dir;
    const std::string path = dir / "Settings.ini";
    const std::string before = "[Program]\r\nGame=0\r\nKeep=me\r\n";

    WriteFile(path, before);
    files::SetFaultHook([&](files::FileOp op, const std::string& p) { return op == files::FileOp::Read && p == path; });
    EXPECT_THROW(w.write(path), files::FileError) << w.name << ": unreadable";
    files::SetFaultHook(nullptr);
    EXPECT_EQ(ReadFile(path), before) << w.name;

    ::chmod(path.c_str(), 0444);
    EXPECT_THROW(w.write(path), files::FileError) << w.name << ": read-only";
    EXPECT_EQ(ReadFile(path), before) << w.name;
    EXPECT_EQ(ModeOf(path), 0444u);
  }
}

TEST(ProgramFileWrite, UnreadableSettingsFailWithTheSettingsMessage) {
  HookReset reset;
  TempDir dir;
  const std::string path = dir / "Settings.ini";
  WriteFile(path, "[Program]\r\nGame=0\r\n");
  files::SetFaultHook([&](files::FileOp op, const std::string& p) { return op == files::FileOp::Read && p == path; });
  ini::IniFile f(path);
  EXPECT_NE(f.ReadError().find("Permission denied"), std::string::npos) << f.ReadError();
  f.WriteBool("Program", "CacheRemove", false);
  files::SetFaultHook(nullptr);  // readable again by the time of the write: still refused
  try {
    f.UpdateFile();
    ADD_FAILURE() << "written";
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
  }
  EXPECT_EQ(ReadFile(path), "[Program]\r\nGame=0\r\n");
}

TEST(ProgramFileWrite, KeepsModeAndWritesTheTargetOfALink) {
  for (const Writer& w : kWriters) {
    TempDir dir;
    WriteFile(dir / "real/Settings.ini", "[Program]\r\n");
    ::chmod((dir / "real/Settings.ini").c_str(), 0640);
    ASSERT_EQ(::symlink("real/Settings.ini", (dir / "Settings.ini").c_str()), 0);
    w.write(dir / "Settings.ini");
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "Settings.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << w.name << ": the link was replaced";
    EXPECT_EQ(ModeOf(dir / "real/Settings.ini"), 0640u) << w.name;
    EXPECT_NE(ReadFile(dir / "real/Settings.ini").find(w.name == "ini"s ? "Game=1" : "new"), std::string::npos)
        << w.name;
  }
}

TEST(ProgramFileWrite, SeveralByteOrderMarksAndNulBytesLoseNothing) {
  const std::string bom = "\xEF\xBB\xBF";
  TempDir dir;
  // Two marks: the section behind them is found, so no second one is made.
  WriteFile(dir / "a.ini", bom + bom + "[Program]\r\nGame=0\r\n");
  {
    ini::IniFile f(dir / "a.ini");
    EXPECT_EQ(f.ReadInteger("Program", "Game", 7), 0);
    f.WriteInteger("Program", "Game", 1);
    f.UpdateFile();
  }
  const std::string written = ReadFile(dir / "a.ini");
  EXPECT_EQ(written.find("[Program]"), written.rfind("[Program]")) << written;
  EXPECT_EQ(ini::IniFile(dir / "a.ini").ReadInteger("Program", "Game", 7), 1);

  // Text behind a NUL byte (a write cut short, padded with zeros) stays.
  WriteFile(dir / "b.ini", "[Program]\r\nGame=0\r\n\0\0\0\r\n[Folders]\r\n.ut2=Maps\r\n"s);
  {
    ini::IniFile f(dir / "b.ini");
    EXPECT_EQ(f.ReadString("Folders", ".ut2", "?"), "Maps");
    f.WriteInteger("Program", "Game", 1);
    f.UpdateFile();
  }
  ini::IniFile b(dir / "b.ini");
  EXPECT_EQ(b.ReadInteger("Program", "Game", 7), 1);
  EXPECT_EQ(b.ReadString("Folders", ".ut2", "?"), "Maps");

  // A line file: the marks are not part of the first line; the tail after
  // the NUL, which the reader never saw, is written back after the lines.
  WriteFile(dir / "c.log", bom + bom + "one\r\ntwo\r\n\0hidden\r\n"s);
  std::vector<std::string> lines = textlines::LoadFromFile(dir / "c.log");
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  lines.push_back("three");
  textlines::SaveToFile(dir / "c.log", lines);
  EXPECT_EQ(ReadFile(dir / "c.log"), "one\r\ntwo\r\nthree\r\n\0hidden\r\n"s);
}

// A file the program makes again whenever it needs it (the last log tree)
// is written without reading the old one first, but otherwise as the
// others: the link stays, the mode stays, a file without write bits is
// refused, and a refused write leaves no file behind.
TEST(ProgramFileWrite, ARebuiltFileKeepsItsLinkAndModeAndARefusalLeavesNothing) {
  HookReset reset;
  TempDir dir;
  WriteFile(dir / "real/LogTreeView.log", "old\r\n");
  ::chmod((dir / "real/LogTreeView.log").c_str(), 0640);
  ASSERT_EQ(::symlink("real/LogTreeView.log", (dir / "LogTreeView.log").c_str()), 0);
  files::WriteRebuiltFile(dir / "LogTreeView.log", "new\r\n");
  struct stat st {};
  ASSERT_EQ(::lstat((dir / "LogTreeView.log").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ModeOf(dir / "real/LogTreeView.log"), 0640u);
  EXPECT_EQ(ReadFile(dir / "real/LogTreeView.log"), "new\r\n");

  ::chmod((dir / "real/LogTreeView.log").c_str(), 0444);
  EXPECT_THROW(files::WriteRebuiltFile(dir / "LogTreeView.log", "newer\r\n"), files::FileError);
  EXPECT_EQ(ReadFile(dir / "real/LogTreeView.log"), "new\r\n");

  files::SetInjectedErrno(ENOSPC);
  files::SetFaultHook([&](files::FileOp op, const std::string&) { return op == files::FileOp::Write; });
  EXPECT_THROW(files::WriteRebuiltFile(dir / "Fresh.log", "text\r\n"), files::FileError);
  files::SetInjectedErrno(0);
  EXPECT_FALSE(Exists(dir / "Fresh.log"));
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) entries += entry.exists() ? 1 : 0;
  EXPECT_EQ(entries, 2u);  // the link and the folder it points into
}
