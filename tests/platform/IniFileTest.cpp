#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"

using ini::IniFile;

TEST(IniFile, ReadsNamesWithoutCaseAndKeysInFileOrder) {
  TempDir dir;
  WriteFile(dir / "a.ini", "[FileTypes]\r\nDM=DeathMatch\r\nCTF=Capture The Flag\r\n[Other]\r\nX=1\r\n");
  IniFile f(dir / "a.ini");
  EXPECT_EQ(f.ReadString("filetypes", "dm", "?"), "DeathMatch");
  EXPECT_EQ(f.ReadString("FileTypes", "missing", "def"), "def");
  EXPECT_EQ(f.ReadSection("FILETYPES"), (std::vector<std::string>{"DM", "CTF"}));
  EXPECT_TRUE(f.SectionExists("Other"));
  EXPECT_FALSE(f.SectionExists("Nothing"));
}

TEST(IniFile, ToleratesAwkwardFiles) {
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF[S]\r\nK=v\r\n"},
      {"LF only", "[S]\nK=v\n"},
      {"CR only", "[S]\rK=v\r"},
      {"no final line break", "[S]\r\nK=v"},
      {"garbage and blanks", "garbage\r\n\x01\x02\xff\r\n[S]\r\n  K  =  v  \r\nnoequals\r\n; note=x\r\n"},
      {"NUL ends the text", std::string("[S]\r\nK=v\r\n\0[S]\r\nK=w\r\n", 22)},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "a.ini", c.content);
    IniFile f(dir / "a.ini");
    EXPECT_EQ(f.ReadString("S", "K", "?"), "v") << c.name;
  }
}

TEST(IniFile, KeyWithoutEqualsIsListedButHasNoValue) {
  TempDir dir;
  WriteFile(dir / "a.ini", "[S]\r\nnoequals\r\nK=\r\n");
  IniFile f(dir / "a.ini");
  EXPECT_EQ(f.ReadSection("S"), (std::vector<std::string>{"noequals", "K"}));
  EXPECT_EQ(f.ReadString("S", "noequals", "def"), "def");
  EXPECT_EQ(f.ReadString("S", "K", "def"), "");  // present and empty
}

TEST(IniFile, LongValuesAreCutAt2047Characters) {
  TempDir dir;
  WriteFile(dir / "a.ini", "[S]\r\nK=" + std::string(5000, 'x') + "\r\n");
  EXPECT_EQ(IniFile(dir / "a.ini").ReadString("S", "K", "").size(), 2047u);
}

TEST(IniFile, IntegersAndBooleans) {
  TempDir dir;
  WriteFile(dir / "a.ini", "[S]\r\nA=0\r\nB=7\r\nC=x\r\nD=0x1F\r\nE=-3\r\nF=99999999999\r\n");
  IniFile f(dir / "a.ini");
  EXPECT_FALSE(f.ReadBool("S", "A", true));
  EXPECT_TRUE(f.ReadBool("S", "B", false));
  EXPECT_TRUE(f.ReadBool("S", "C", true));  // not a number: the default
  EXPECT_FALSE(f.ReadBool("S", "C", false));
  EXPECT_EQ(f.ReadInteger("S", "D", 0), 31);
  EXPECT_EQ(f.ReadInteger("S", "E", 0), -3);
  EXPECT_EQ(f.ReadInteger("S", "F", 5), 5);
  EXPECT_EQ(f.ReadInteger("S", "missing", 9), 9);
}

TEST(IniFile, WritesInPlaceAppendsAndCreates) {
  TempDir dir;
  std::string path = dir / "a.ini";
  WriteFile(path, "; comment kept\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
  IniFile f(path);
  f.WriteString("a", "X", "10");   // in place, spelling of the key kept
  f.WriteString("A", "new", "n");  // end of its section, before the blank line
  f.WriteString("C", "k", "v");    // new section at the end
  f.DeleteKey("B", "z");
  f.UpdateFile();
  EXPECT_EQ(ReadFile(path), "; comment kept\r\n[A]\r\nx=10\r\ny=2\r\nnew=n\r\n\r\n[B]\r\n[C]\r\nk=v\r\n");
  IniFile g(path);
  EXPECT_FALSE(g.SectionExists("B"));  // a section without keys does not count

  std::string fresh = dir / "new.ini";
  IniFile h(fresh);
  EXPECT_FALSE(h.FileExisted());
  h.WriteString("FileTypes", "CTF", "Capture The Flag");
  h.UpdateFile();
  EXPECT_EQ(ReadFile(fresh), "[FileTypes]\r\nCTF=Capture The Flag\r\n");
}

TEST(IniFile, FailedWriteKeepsTheOldFileAndSaysWhere) {
  TempDir dir;
  std::string path = dir / "Settings.ini";
  WriteFile(path, "[A]\r\nx=1\r\n");
  files::SetFaultHook([&](files::FileOp op, const std::string& p) { return op == files::FileOp::Write && p == path; });
  IniFile f(path);
  f.WriteString("A", "x", "2");
  try {
    f.UpdateFile();
    ADD_FAILURE() << "no error";
  } catch (const files::FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
  }
  files::SetFaultHook(nullptr);
  EXPECT_EQ(ReadFile(path), "[A]\r\nx=1\r\n");
}

TEST(IniFile, ManyDeletionsStayConsistent) {
  TempDir dir;
  std::string content = "[Cache]\r\n";
  for (int i = 0; i < 20000; ++i) content += "K" + std::to_string(i) + "=v\r\n";
  WriteFile(dir / "c.ini", content);
  IniFile f(dir / "c.ini");
  for (int i = 0; i < 20000; i += 2) ASSERT_TRUE(f.DeleteKey("Cache", "k" + std::to_string(i)));
  f.WriteString("Cache", "K1", "changed");
  f.WriteString("Cache", "Knew", "appended");
  f.UpdateFile();
  IniFile g(dir / "c.ini");
  auto keys = g.ReadSection("Cache");
  EXPECT_EQ(keys.size(), 10001u);
  EXPECT_EQ(keys.back(), "Knew");
  EXPECT_EQ(g.ReadString("Cache", "K1", ""), "changed");
  EXPECT_FALSE(g.ValueExists("Cache", "K0"));
}

// The one-pass read of a section must give every key exactly what a
// look-up by key gives, for the awkward lines too, before and after keys
// are removed and written.
TEST(IniFile, SectionValuesMatchTheLookUpOfEachKey) {
  TempDir dir;
  WriteFile(dir / "a.ini",
            std::string("[Cache]\r\nA=first\r\nB=\"quoted\"\r\na=second of A\r\nnovalue\r\n  C  =  blanks  \r\n"
                        "D=before\0after\r\nE=") +
                std::string(3000, 'v') + "\r\nA=third of A\r\nF=\r\n[Other]\r\nA=elsewhere\r\n");
  IniFile f(dir / "a.ini");
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<IniFile::KeyValue> values = f.ReadSectionValues("cache");
    ASSERT_EQ(values.size(), f.ReadSection("Cache").size());
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(values[i].name, f.ReadSection("Cache")[i]);
      const std::string byKey = f.ReadString("Cache", values[i].name, "<default>");
      EXPECT_EQ(values[i].value.value_or("<default>"), byKey) << values[i].name;
    }
  };
  check("as read");
  EXPECT_EQ(f.ReadSectionValues("Cache")[2].value, "first");  // the repeated A reads as its first line
  f.DeleteKey("Cache", "A");
  check("the first A removed");
  EXPECT_EQ(f.ReadSectionValues("Cache")[1].value, "second of A");
  f.WriteString("Cache", "a", "written");
  f.WriteString("Cache", "G", "new");
  f.DeleteKey("Cache", "novalue");
  check("written and removed");
  EXPECT_TRUE(f.ReadSectionValues("Missing").empty());
}

// The Cache view walks the views of a section while it removes keys: they
// must agree with the copies and keep reading the same through removals,
// whether a line was read from the file or written since.
TEST(IniFile, SectionViewsStayValidThroughRemovals) {
  TempDir dir;
  std::string content = "[Cache]\r\n";
  for (int i = 0; i < 500; ++i) content += "Key" + std::to_string(i) + "=Value" + std::to_string(i) + "\r\n";
  content += "NoValue\r\nkey7=repeated\r\n";
  WriteFile(dir / "c.ini", content);
  IniFile f(dir / "c.ini");
  f.WriteString("Cache", "Key3", "a value written long enough to live outside the string itself");
  f.WriteString("Cache", "Written", "w");
  const std::vector<IniFile::KeyValue> copies = f.ReadSectionValues("Cache");
  const std::vector<IniFile::KeyValueView> views = f.ReadSectionViews("cache");
  ASSERT_EQ(views.size(), copies.size());
  for (const auto& kv : views) f.DeleteKey("Cache", kv.name);
  EXPECT_TRUE(f.ReadSection("Cache").empty());
  for (size_t i = 0; i < views.size(); ++i) {
    EXPECT_EQ(views[i].name, copies[i].name);
    EXPECT_EQ(views[i].value.has_value(), copies[i].value.has_value()) << copies[i].name;
    if (views[i].value && copies[i].value) {
      EXPECT_EQ(*views[i].value, *copies[i].value) << copies[i].name;
    }
  }
  EXPECT_EQ(copies[3].value, "a value written long enough to live outside the string itself");
  EXPECT_EQ(copies[501].value, "Value7");  // the repeated key reads as its first line
}

// Removing many keys at once must do exactly what removing them one by one
// does: the first live line each time, a repeated key once per mention,
// blanks around a key ignored, a missing key or section removing nothing.
TEST(IniFile, RemovingManyKeysAtOnceEqualsRemovingThemInTurn) {
  TempDir dir;
  std::string content = "[Cache]\r\nDup=1\r\n";
  for (int i = 0; i < 200; ++i) content += "K" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
  content += "dup=2\r\nDUP=3\r\nnovalue\r\n; K5=comment\r\n[Other]\r\nK1=elsewhere\r\n";
  WriteFile(dir / "c.ini", content);
  std::vector<std::string> keys = {"dup", " k3 ", "Missing", "NOVALUE", "Dup", "k3"};
  for (int i = 0; i < 200; i += 3) keys.push_back("k" + std::to_string(i));
  const std::vector<std::string_view> views(keys.begin(), keys.end());
  for (const char* section : {"cache", "Missing"}) {
    IniFile inTurn(dir / "c.ini"), atOnce(dir / "c.ini");
    size_t removed = 0;
    for (const auto& key : keys) removed += inTurn.DeleteKey(section, key);
    EXPECT_EQ(atOnce.DeleteKeys(section, views), removed) << section;
    EXPECT_EQ(atOnce.Serialize(), inTurn.Serialize()) << section;
    EXPECT_EQ(atOnce.ReadString("Cache", "Dup", "?"), inTurn.ReadString("Cache", "Dup", "?")) << section;
  }
}
