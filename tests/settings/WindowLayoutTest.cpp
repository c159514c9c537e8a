/*
 * Checks that the window's place, size, tab and column widths are remembered in Window.ini in the
 * program folder, apart from Settings.ini. A stored size that is too small, or a bad tab, makes
 * the whole layout count as not stored. Bad column widths drop only the widths. An older [Window]
 * section in Settings.ini is used only while Window.ini is missing and only if it is complete.
 * PlaceOnScreens then moves a remembered window that cannot be reached onto the screen that shows
 * most of it.
 */
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "settings/WindowLayout.h"
#include "support/TestEnv.h"

TEST(WindowLayout, RoundTripsInItsOwnFileAndRefusesWhatCannotBeAWindow) {
  AppFixture app;
  const std::string folder = app.Home.Path();
  const std::string settings = app.Home / "Settings.ini";
  WriteFile(settings, "[Program]\r\nGame=1\r\n");
  // The two numbers are the sizes a stored layout is checked against; the refused cases below are
  // 100 and 300 wide, and 700 and 800 pass.
  EXPECT_FALSE(ReadWindowLayout(folder, 627, 496).stored);  // nothing remembered: as designed

  // A negative left edge and zero column widths are stored as they are; reaching the screen is
  // left to PlaceOnScreens.
  WindowLayout saved{true, -20, 15, 800, 600, 3, {0, 250, 0, 90}};
  WriteWindowLayout(folder, saved);
  const WindowLayout read = ReadWindowLayout(folder, 627, 496);
  EXPECT_TRUE(read.stored);
  EXPECT_EQ(std::vector<int>({read.left, read.top, read.width, read.height, read.tab}),
            std::vector<int>({-20, 15, 800, 600, 3}));
  EXPECT_EQ(read.columnWidths, (std::vector<int>{0, 250, 0, 90}));
  EXPECT_EQ(ReadFile(settings), "[Program]\r\nGame=1\r\n");  // settings are no place for it
  EXPECT_TRUE(Exists(app.Home / "Window.ini"));

  struct Case {
    const char* section;
    bool stored;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"Width=100\r\nHeight=600\r\n", false, {}},  // smaller than the window can be
      {"Width=800\r\nHeight=600\r\nTab=-1\r\n", false, {}},
      {"Width=800\r\nHeight=600\r\nColumns=30,x,5\r\n", true, {}},
      {"Width=800\r\nHeight=600\r\nColumns=30,-4\r\n", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    WriteFile(app.Home / "Window.ini", std::string("[Window]\r\n") + c.section);
    const WindowLayout layout = ReadWindowLayout(folder, 627, 496);
    EXPECT_EQ(layout.stored, c.stored);
    EXPECT_EQ(layout.columnWidths, c.widths);
  }

  // A file that cannot be written says so.
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Write; });
  // The write fails loudly instead of losing the layout silently, and the hook is cleared right
  // after.
  EXPECT_THROW(WriteWindowLayout(folder, saved), files::FileError);
  files::SetFaultHook(nullptr);
}

// An older copy kept the layout in Settings.ini. It is taken while there is
// no Window.ini, and only when it gives the place and the size in full.
TEST(WindowLayout, AnOlderSettingsSectionIsTakenOnlyInFullAndOnlyWithoutItsOwnFile) {
  AppFixture app;
  const std::string folder = app.Home.Path();
  struct Case {
    const char* section;
    bool stored;
  };
  const Case cases[] = {
      {"Left=10\r\nTop=20\r\nWidth=800\r\nHeight=600\r\nTab=2\r\n", true},
      {"Width=800\r\nHeight=600\r\n", false},  // where it stood is not known
      {"Left=x\r\nTop=20\r\nWidth=800\r\nHeight=600\r\n", false},
      {"Left=10\r\nTop=20\r\nWidth=300\r\nHeight=600\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    WriteFile(app.Home / "Settings.ini", std::string("[Program]\r\nGame=1\r\n[Window]\r\n") + c.section);
    EXPECT_EQ(ReadWindowLayout(folder, 627, 496).stored, c.stored);
  }
  WriteFile(app.Home / "Settings.ini", std::string("[Program]\r\nGame=1\r\n[Window]\r\n") + cases[0].section);
  const WindowLayout old = ReadWindowLayout(folder, 627, 496);
  EXPECT_EQ(std::vector<int>({old.left, old.top, old.tab}), std::vector<int>({10, 20, 2}));

  WriteWindowLayout(folder, WindowLayout{true, 5, 6, 700, 500, 0, {}});
  // Once Window.ini exists it wins over the old section.
  EXPECT_EQ(ReadWindowLayout(folder, 627, 496).left, 5);
  // The old section in Settings.ini is left untouched, not moved or removed.
  EXPECT_EQ(ReadFile(app.Home / "Settings.ini"),
            "[Program]\r\nGame=1\r\n[Window]\r\nLeft=10\r\nTop=20\r\nWidth=800\r\nHeight=600\r\nTab=2\r\n");
}

TEST(WindowLayout, AWindowThatCannotBeReachedIsBroughtOntoTheScreenHoldingMostOfIt) {
  const ScreenRect laptop{0, 0, 1366, 768};
  const ScreenRect right{1366, 0, 1920, 1080};  // a second screen to the right
  struct Case {
    const char* name;
    ScreenRect window;
    std::vector<ScreenRect> screens;
    ScreenRect placed;
  };
  const Case cases[] = {
      {"on screen", {100, 100, 800, 600}, {laptop}, {100, 100, 800, 600}},
      {"title bar reachable, rest off the edge", {1000, 300, 800, 600}, {laptop}, {1000, 300, 800, 600}},
      {"title bar above the screen", {100, -80, 800, 600}, {laptop}, {100, 0, 800, 600}},
      {"saved on a larger screen, right of this one", {2000, 900, 800, 600}, {laptop}, {566, 168, 800, 600}},
      {"larger than the screen, title bar reachable", {0, 0, 2500, 1400}, {laptop}, {0, 0, 2500, 1400}},
      {"larger than the screen, title bar off it", {-3000, 0, 2500, 1400}, {laptop}, {0, 0, 1366, 768}},
      {"a sliver on the first screen, most on the second", {1300, -50, 800, 600}, {laptop, right}, {1366, 0, 800, 600}},
      {"reachable on the second screen", {2000, 100, 800, 600}, {laptop, right}, {2000, 100, 800, 600}},
      {"spread over both screens", {1000, 100, 1500, 700}, {laptop, right}, {1000, 100, 1500, 700}},
      {"the second screen is gone", {2000, 100, 800, 600}, {laptop}, {566, 100, 800, 600}},
      {"a screen to the left of the primary one",
       {-1500, 50, 800, 600},
       {laptop, {-1920, 0, 1920, 1080}},
       {-1500, 50, 800, 600}},
      {"no screen known", {-5000, -5000, 800, 600}, {}, {-5000, -5000, 800, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Worked example from the "larger screen" case: 800x600 at (2000,900) cannot be reached on a
    // 1366x768 screen, so it is pushed fully inside, to 1366-800=566 and 768-600=168. A window
    // larger than the screen with its title bar off it is cut to the screen. With no screens
    // known, the window is returned unchanged.
    const ScreenRect placed = PlaceOnScreens(c.window, c.screens);
    EXPECT_EQ(std::vector<int>({placed.left, placed.top, placed.width, placed.height}),
              std::vector<int>({c.placed.left, c.placed.top, c.placed.width, c.placed.height}));
  }
}
