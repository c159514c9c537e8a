#include <gtest/gtest.h>

#include "settings/WindowLayout.h"
#include "support/TestEnv.h"

TEST(WindowLayout, RoundTripsAndRefusesWhatCannotBeAWindow) {
  AppFixture app;
  const std::string path = app.Home / "Settings.ini";
  WriteFile(path, "[Program]\r\nGame=1\r\n");
  EXPECT_FALSE(ReadWindowLayout(path, 627, 496).stored);  // no section: as designed

  WindowLayout saved{true, -20, 15, 800, 600, 3, {0, 250, 0, 90}};
  WriteWindowLayout(path, saved);
  const WindowLayout read = ReadWindowLayout(path, 627, 496);
  EXPECT_TRUE(read.stored);
  EXPECT_EQ(std::vector<int>({read.left, read.top, read.width, read.height, read.tab}),
            std::vector<int>({-20, 15, 800, 600, 3}));
  EXPECT_EQ(read.columnWidths, (std::vector<int>{0, 250, 0, 90}));
  EXPECT_NE(ReadFile(path).find("Game=1"), std::string::npos);  // the other sections stay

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
    WriteFile(path, std::string("[Window]\r\n") + c.section);
    const WindowLayout layout = ReadWindowLayout(path, 627, 496);
    EXPECT_EQ(layout.stored, c.stored);
    EXPECT_EQ(layout.columnWidths, c.widths);
  }
}
