/*
 * Checks how Wine prefixes are gathered from a home folder by FrontEndPrefixes, and how the Lutris
 * and Steam file parsers read their text. A folder counts as a prefix when it holds system.reg.
 * The first test builds every front-end layout in one fake home and checks the order and that no
 * prefix appears twice. The second makes listing fail through the files fault hook. The third
 * feeds malformed text straight to LutrisPrefixLines and SteamLibraryPaths.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Files.h"
#include "platform/WinePrefixes.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using wineprefixes::FrontEnd;

namespace {

// Only the presence of system.reg matters here; its content is a bare header line.
void MakePrefix(const std::string& folder) { WriteFile(folder + "/system.reg", "WINE REGISTRY Version 2\n"); }

// Clears the fault hook on scope exit, so an ASSERT that returns early cannot leave listing
// failures in place for later tests.
struct HookReset {
  ~HookReset() { files::SetFaultHook({}); }
};

}  // namespace

// The expected order is Lutris, Bottles, PlayOnLinux, then Proton. Within Lutris, b-game is made
// first but a-game comes first, because Games folders are listed by name before any yml prefixes.
TEST(WinePrefixes, EveryFrontEndInItsOrderEachPrefixOnce) {
  TempDir home, library;
  const std::string h = home.Path();
  // Lutris: folders of ~/Games in name order, then the yml files' prefixes.
  MakePrefix(h + "Games/b-game");
  MakePrefix(h + "Games/a-game");
  // Neither this folder nor the dangling link below may appear in the result.
  fs::create_directories(h + "Games/no-prefix");  // no system.reg: not a prefix
  fs::create_symlink(h + "Games/missing", h + "Games/dangling");
  MakePrefix(h + "wine/lutris-elsewhere");
  // A prefix starting with ~ is read against the home folder, and the single-quoted path in
  // again.yml names a-game, which is already listed, so it is dropped.
  WriteFile(h + ".config/lutris/games/ut2003-1.yml",
            "game:\n  exe: drive_c/UT2003/System/UT2003.exe\n  prefix: ~/wine/lutris-elsewhere\nwine: {}\n");
  WriteFile(h + ".config/lutris/games/again.yml", "game:\n  prefix: '" + h + "Games/a-game'\n");  // seen already
  // Bottles and PlayOnLinux.
  MakePrefix(h + ".local/share/bottles/bottles/Games");
  MakePrefix(h + ".PlayOnLinux/wineprefix/UT2003");
  // Steam: ~/.steam/steam is a link to ~/.local/share/Steam; app ids by value.
  MakePrefix(h + ".local/share/Steam/steamapps/compatdata/13240/pfx");
  MakePrefix(h + ".local/share/Steam/steamapps/compatdata/220/pfx");
  // Without a pfx folder, app 228980 yields nothing.
  fs::create_directories(h + ".local/share/Steam/steamapps/compatdata/228980");  // no pfx
  fs::create_directories(h + ".steam");
  // Library 0 names the real Steam folder, yet its prefixes are expected once and under the
  // ~/.steam/steam path. App 220 sorts before 13240 because ids are compared by value, not as
  // text.
  fs::create_symlink(h + ".local/share/Steam", h + ".steam/steam");
  WriteFile(h + ".local/share/Steam/steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + h +
                ".local/share/Steam\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.Path() +
                "\"\n\t\t\"label\"\t\t\"\"\n\t}\n}\n");
  MakePrefix(library / "steamapps/compatdata/13240/pfx");

  std::vector<std::pair<std::string, FrontEnd>> got;
  // Every returned path ends in a slash, as the expected list shows.
  for (const auto& p : wineprefixes::FrontEndPrefixes(h)) got.push_back({p.path, p.frontEnd});
  std::vector<std::pair<std::string, FrontEnd>> expected = {
      {h + "Games/a-game/", FrontEnd::Lutris},
      {h + "Games/b-game/", FrontEnd::Lutris},
      {h + "wine/lutris-elsewhere/", FrontEnd::Lutris},
      {h + ".local/share/bottles/bottles/Games/", FrontEnd::Bottles},
      {h + ".PlayOnLinux/wineprefix/UT2003/", FrontEnd::PlayOnLinux},
      {h + ".steam/steam/steamapps/compatdata/220/pfx/", FrontEnd::Proton},
      {h + ".steam/steam/steamapps/compatdata/13240/pfx/", FrontEnd::Proton},
      {library / "steamapps/compatdata/13240/pfx/", FrontEnd::Proton},
  };
  EXPECT_EQ(got, expected);
}

TEST(WinePrefixes, UnreadableFoldersAreSkippedAndTheRestFound) {
  HookReset reset;
  TempDir home;
  const std::string h = home.Path();
  MakePrefix(h + "Games/a");
  MakePrefix(h + ".PlayOnLinux/wineprefix/b");
  // Returning true makes the call fail, so here every listing of a path containing /Games fails
  // while PlayOnLinux is still read.
  files::SetFaultHook([&](files::FileOp op, const std::string& path) {
    return op == files::FileOp::List && path.find("/Games") != std::string::npos;
  });
  auto found = wineprefixes::FrontEndPrefixes(h);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, h + ".PlayOnLinux/wineprefix/b/");
  // An empty home string gives an empty list.
  EXPECT_TRUE(wineprefixes::FrontEndPrefixes("").empty());  // no home: nothing looked at
}

TEST(WinePrefixes, MalformedFrontEndFilesGiveOnlyTheirSoundPaths) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lutris, steam;
  } cases[] = {
      {"empty", "", {}, {}},
      {"binary junk", std::string("\0\xff\"prefix:\n\"\"\"", 14), {}, {}},
      {"relative and empty prefixes", "prefix:\n  prefix: wine/x\n  prefix: \"\"\n", {}, {}},
      {"quoted and home-relative", "  prefix: \"/p/q\"\n  prefix: ~/r\n", {"/p/q", "/home/u/r"}, {}},
      {"unclosed quote in a vdf line", "\t\"path\"\t\"/lib/a\n\t\"path\"\t\"/lib/b\"\n", {}, {"/lib/b"}},
      {"old vdf form and escapes",
       "\"1\"\t\"/lib/c\"\n\"2\"\t\"/lib/with \\\"q\\\"\"\n",
       {},
       {"/lib/c", "/lib/with \"q\""}},
      {"three tokens and relative paths", "\"path\" \"/a\" \"x\"\n\"path\" \"lib\"\n\"label\" \"/b\"\n", {}, {}},
  };
  for (const auto& c : cases) {
    // The second argument is the home used for ~, so ~/r becomes /home/u/r. Relative, empty or
    // valueless prefixes are dropped. A vdf line with an unclosed quote is skipped while the next
    // line is kept. The old "1" form is read and \" is unescaped. Lines of three tokens, relative
    // paths and keys such as label give nothing.
    EXPECT_EQ(wineprefixes::LutrisPrefixLines(c.text, "/home/u"), c.lutris) << c.name;
    EXPECT_EQ(wineprefixes::SteamLibraryPaths(c.text), c.steam) << c.name;
  }
}
