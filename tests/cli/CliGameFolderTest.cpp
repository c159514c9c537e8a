/*
 * Drives the command line's locate and game-folder commands against temporary home, root, program
 * and prefix folders, with HOME and CORVANE_SYSTEM_ROOTS pointed at them by a scoped guard. The
 * first test builds three candidate installs, checks locate's ranked list, then stores, overrides
 * and clears a game folder. The second stores a fresh folder that has no Settings.ini and checks
 * that maps and settings still work. Every run prepends the same --home and --wine-prefix options,
 * so the program's own state stays inside the test's folders.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "cli/CliRunner.h"
#include "settings/GameEnvironment.h"
#include "support/FakeHome.h"

namespace fs = std::filesystem;

namespace {

// The command line looks in $HOME and $CORVANE_SYSTEM_ROOTS: both point
// into the test's folders while it runs.
class SearchEnvironment {
 public:
  SearchEnvironment(const std::string& home, const std::string& roots) {
    Save("HOME", home);
    Save("CORVANE_SYSTEM_ROOTS", roots);
  }
  // Puts each variable back to its old value, or unsets it if it had none before, so later tests
  // see the environment as it was.
  ~SearchEnvironment() {
    for (const auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  void Save(const std::string& name, const std::string& value) {
    const char* old = getenv(name.c_str());
    // The old value is recorded before it is overwritten; nullopt marks a variable that did not
    // exist, so the destructor unsets it rather than setting it to an empty string.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(CliGameFolder, LocateListsTheCandidatesAndGameFolderStoresOne) {
  TempDir home, root, program, prefix;
  const std::string h = home.Path();
  std::string lutris = MakePrefixWithGame(h + "Games/ut2003", GameRegistryWowKey(1), "UT2003");
  MakeGameFolder(root / "ut2003");
  fs::create_directories(h + ".ut2003/Cache");
  SearchEnvironment env(h, root.Path());
  const std::vector<std::string> base = {"--home", program.Path(), "--wine-prefix", prefix.Path()};
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), base.begin(), base.end());
    return RunCli(args);
  };

  CliResult found = run({"locate"});
  EXPECT_EQ(found.status, 0) << found.err;
  // Only the candidate lines before the GameRoot section are compared; '*' marks the chosen
  // candidate and a space marks the others.
  EXPECT_EQ(found.out.substr(0, found.out.find("GameRoot")),
            "*\tLutris prefix Wow6432Node registry\t" + lutris + "\tprefix " + h + "Games/ut2003/\n" +
                " \tnative install\t" + root / "ut2003/\n" + " \tper-user folder\t" + h + ".ut2003/\n");

  CliResult none = run({"game-folder"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("No game folder stored"), std::string::npos);

  // The home folder is refused because it holds neither Maps nor System, and the status is 1.
  CliResult refused = run({"game-folder", h});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("holds neither a Maps nor a System folder"), std::string::npos) << refused.err;

  CliResult stored = run({"game-folder", root / "ut2003"});
  EXPECT_EQ(stored.status, 0) << stored.err;
  EXPECT_EQ(run({"game-folder"}).out, root / "ut2003/\n");
  CliResult native = run({"locate"});
  EXPECT_EQ(native.out.substr(0, native.out.find('\n')), "*\tsetting\t" + root / "ut2003/");
  // The native port's downloads are in the per-user folder, which serves.
  EXPECT_NE(native.out.find("+\tper-user folder\t" + h + ".ut2003/\n"), std::string::npos) << native.out;
  // The cache folder comes from the per-user folder, not from the stored game folder.
  EXPECT_NE(native.out.find("CacheFolder\t" + h + ".ut2003/Cache/\n"), std::string::npos) << native.out;

  CliResult oneRun = run({"--game-folder", lutris, "locate"});
  EXPECT_EQ(oneRun.out.substr(0, oneRun.out.find('\n')), "*\t--game-folder\t" + lutris);
  // An unusable --game-folder is a usage error with status 2, unlike game-folder's refusal, which
  // gives status 1.
  EXPECT_EQ(run({"--game-folder", h, "locate"}).status, 2);

  CliResult cleared = run({"game-folder", "--clear"});
  EXPECT_EQ(cleared.status, 0) << cleared.err;
  // Clearing prints the GameRoot that locate falls back to, which is the prefix candidate.
  EXPECT_EQ(cleared.out, "GameRoot\t" + lutris + "\n");
  EXPECT_EQ(run({"game-folder"}).out, "");
}

// The first thing a new user stores makes Settings.ini: the maps of the
// folder are still listed by the shipped game types, and the game stays.
TEST(CliGameFolder, StoringAFolderWithoutSettingsKeepsTheGameAndItsTypes) {
  TempDir home, roots, program, prefix, game;
  SearchEnvironment env(home.Path(), roots.Path());
  MakeGameFolder(game.Path());
  WriteFile(game / "Maps/CTF-Test.ut2", "map");
  const std::vector<std::string> base = {"--home", program.Path(), "--wine-prefix", prefix.Path()};
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), base.begin(), base.end());
    return RunCli(args);
  };

  CliResult stored = run({"game-folder", game.Path()});
  ASSERT_EQ(stored.status, 0) << stored.err;
  CliResult maps = run({"maps"});
  EXPECT_EQ(maps.status, 0) << maps.err;
  EXPECT_EQ(maps.out.substr(0, maps.out.find('\t')), "CTF-Test.ut2");
  EXPECT_NE(maps.err.find("1 Maps Found."), std::string::npos) << maps.err;
  CliResult settings = run({"settings"});
  EXPECT_NE(settings.out.find("InstallOlder=0\n"), std::string::npos) << settings.out;
  EXPECT_NE(settings.out.find("Game=1\n"), std::string::npos) << settings.out;
}
