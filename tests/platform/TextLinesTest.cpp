/*
 * Pins how text splits into lines and how lines are written. Any CR, LF or CR LF ends a line, a
 * final break adds no empty line, and reading stops at a NUL byte. Writing puts CR LF after every
 * line, the last included.
 */
#include <gtest/gtest.h>

#include "platform/TextLines.h"
#include "support/TestEnv.h"

TEST(TextLines, EveryLineEndReadsTheSame) {
  using V = std::vector<std::string>;
  EXPECT_EQ(textlines::SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(textlines::SplitLines("a\nb"), (V{"a", "b"}));
  EXPECT_EQ(textlines::SplitLines("a\rb\r"), (V{"a", "b"}));
  EXPECT_EQ(textlines::SplitLines("a\r\n\r\nb"), (V{"a", "", "b"}));
  // Everything from the NUL byte on is ignored.
  EXPECT_EQ(textlines::SplitLines(std::string("a\r\nb\0c\r\n", 8)), (V{"a", "b"}));
  EXPECT_EQ(textlines::SplitLines(""), V{});
  // Mixed and doubled breaks: each CR, LF or CR LF ends one line.
  EXPECT_EQ(textlines::SplitLines("a\n\rb"), (V{"a", "", "b"}));
  EXPECT_EQ(textlines::SplitLines("\r\r\n"), (V{"", ""}));
  EXPECT_EQ(textlines::SplitLines("a\rb\nc"), (V{"a", "b", "c"}));
  // The CR still ends a, and the LF behind the NUL is never read.
  EXPECT_EQ(textlines::SplitLines(std::string("a\r\0\nb", 5)), V{"a"});  // a CR just before the NUL
}

TEST(TextLines, WritesCrLfAfterEveryLine) {
  TempDir dir;
  textlines::SaveToFile(dir / "x.txt", {"a", "", "b\tc"});
  EXPECT_EQ(ReadFile(dir / "x.txt"), "a\r\n\r\nb\tc\r\n");
  textlines::SaveToFile(dir / "empty.txt", {});
  EXPECT_EQ(ReadFile(dir / "empty.txt"), "");
}
