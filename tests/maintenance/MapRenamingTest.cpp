#include <gtest/gtest.h>

#include <clocale>

#include "maintenance/LogRewrite.h"
#include "maintenance/MapRenaming.h"
#include "platform/Files.h"
#include "support/TestEnv.h"

using maintenance::RenamingSteps;
using Steps = std::vector<std::string>;

TEST(RenamingSteps, WorkedExamplesAndOddNames) {
  struct Case {
    std::string name;
    Steps prefixes, steps;
  } cases[] = {
      {"dm-foo.ut2", {"DM"}, {"DM-Foo.ut2"}},
      {"dmfoo.ut2", {"DM"}, {"DM-foo.ut2", "DM-Foo.ut2"}},
      {"DM_foo bar.ut2", {"DM"}, {"DM-foobar.ut2", "DM-Foobar.ut2"}},
      // Nothing but the extension after the prefix: left alone rather than
      // losing the extension.
      {"DM.ut2", {"DM"}, {}},
      {"dm .UT2", {"DM"}, {}},
      {"DM_.ut2", {"DM"}, {"DM-.ut2", "DM-.ut2"}},
      {"DM-Foo.ut2", {"DM"}, {"DM-Foo.ut2"}},
      {"XDM-Foo.ut2", {"DM"}, {}},
      // Nothing after the prefix (spaces removed): left alone.
      {"DM", {"DM"}, {}},
      {"d m", {"DM"}, {}},
      {"dm-", {"DM"}, {"DM-"}},
      // Only the prefix, the dash and the next character change case.
      {"ctf-x Y.UT2", {"DM", "CTF"}, {"CTF-XY.UT2"}},
      // A name that begins two prefixes takes steps for both.
      {"brfoo.ut2", {"BR", "B"}, {"BR-foo.ut2", "BR-Foo.ut2", "B-R-Foo.ut2", "B-R-Foo.ut2"}},
      // A non-ASCII letter after the prefix stays and takes the capital;
      // any other non-ASCII character is replaced whole, never half of it.
      {"dm\xC3\xA9"
       "cume.ut2",
       {"DM"},
       {"DM-\xC3\xA9"
        "cume.ut2",
        "DM-\xC3\x89"
        "cume.ut2"}},
      {"dm-\xC3\xA9lan.ut2", {"DM"}, {"DM-\xC3\x89lan.ut2"}},
      {"dm\xC3\x97x.ut2", {"DM"}, {"DM-x.ut2", "DM-X.ut2"}},  // a multiplication sign
      {"anything.ut2", {}, {}},
  };
  // The letters beyond ASCII are the user's locale's.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (const auto& c : cases) EXPECT_EQ(RenamingSteps(c.name, c.prefixes), c.steps) << c.name;
  // A locale that cannot read the name keeps its characters as they are.
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(RenamingSteps("dm\xC3\xA9"
                          "cume.ut2",
                          {"DM"}),
            (Steps{"DM-\xC3\xA9"
                   "cume.ut2",
                   "DM-\xC3\xA9"
                   "cume.ut2"}));
  std::setlocale(LC_CTYPE, before.c_str());
}

TEST(RenameThroughTemp, RenamesChangesCaseAndPutsBackOnFailure) {
  TempDir dir;
  WriteFile(dir / "dm-foo.ut2", "mine");
  EXPECT_TRUE(maintenance::RenameThroughTemp(dir.Path(), "dm-foo.ut2", "DM-Foo.ut2"));
  EXPECT_EQ(ReadFile(dir / "DM-Foo.ut2"), "mine");
  EXPECT_FALSE(Exists(dir / "dm-foo.ut2"));

  // The new name is taken: the map is back under its old name, never left
  // as "Temp-...", and the other file is untouched.
  WriteFile(dir / "DM-Bar.ut2", "other");
  EXPECT_FALSE(maintenance::RenameThroughTemp(dir.Path(), "DM-Foo.ut2", "DM-Bar.ut2"));
  EXPECT_EQ(ReadFile(dir / "DM-Foo.ut2"), "mine");
  EXPECT_EQ(ReadFile(dir / "DM-Bar.ut2"), "other");
  EXPECT_FALSE(Exists(dir / "Temp-DM-Foo.ut2"));

  // The second move fails for another reason.
  files::SetFaultHook([&](files::FileOp op, const std::string& path) {
    return op == files::FileOp::Rename && path == dir / "DM-Baz.ut2";
  });
  EXPECT_FALSE(maintenance::RenameThroughTemp(dir.Path(), "DM-Foo.ut2", "DM-Baz.ut2"));
  files::SetFaultHook(nullptr);
  EXPECT_EQ(ReadFile(dir / "DM-Foo.ut2"), "mine");
  EXPECT_FALSE(Exists(dir / "Temp-DM-Foo.ut2"));

  // Missing source, and names that would leave the folder.
  EXPECT_FALSE(maintenance::RenameThroughTemp(dir.Path(), "missing.ut2", "DM-Missing.ut2"));
  EXPECT_FALSE(Exists(dir / "DM-Missing.ut2"));
  WriteFile(dir / "sub/DM-Out.ut2", "x");
  EXPECT_FALSE(maintenance::RenameThroughTemp(dir.Path(), "DM-Foo.ut2", "../DM-Foo.ut2"));
  EXPECT_FALSE(maintenance::RenameThroughTemp(dir.Path() + "sub/", "../DM-Foo.ut2", "DM-X.ut2"));
  EXPECT_EQ(ReadFile(dir / "DM-Foo.ut2"), "mine");
}

TEST(ApplyRenames, FirstOrEveryWholeFieldIgnoringCase) {
  const std::vector<std::string> log = {
      "dmfoo.ut2\td\tfoo.zip\td\tDMFOO.ut2\td\t",
      "other.ut2\td\tbar.zip\td\txdmfoo.ut2\td\tdmfoo.ut2.bak\td\t",
  };
  std::vector<std::string> first = log;
  EXPECT_TRUE(maintenance::ApplyRenames(first, {{"dmfoo.ut2", "DM-Foo.ut2"}}, maintenance::Occurrences::FirstInLine));
  EXPECT_EQ(first[0], "DM-Foo.ut2\td\tfoo.zip\td\tDMFOO.ut2\td\t");
  EXPECT_EQ(first[1], log[1]);  // names the map only inside longer names

  std::vector<std::string> every = log;
  maintenance::ApplyRenames(every, {{"dmfoo.ut2", "DM-Foo.ut2"}}, maintenance::Occurrences::EveryInLine);
  EXPECT_EQ(every[0], "DM-Foo.ut2\td\tfoo.zip\td\tDM-Foo.ut2\td\t");
  EXPECT_EQ(every[1], log[1]);

  std::vector<std::string> none = log;
  EXPECT_FALSE(maintenance::ApplyRenames(none, {{"absent.ut2", "x.ut2"}}, maintenance::Occurrences::EveryInLine));
  EXPECT_EQ(none, log);
}
