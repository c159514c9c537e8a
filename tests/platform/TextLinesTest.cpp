#include <gtest/gtest.h>

#include "platform/TextLines.h"
#include "support/TestEnv.h"

TEST(TextLines, EveryLineEndReadsTheSame) {
  using V = std::vector<std::string>;
  EXPECT_EQ(textlines::SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(textlines::SplitLines("a\nb"), (V{"a", "b"}));
  EXPECT_EQ(textlines::SplitLines("a\rb\r"), (V{"a", "b"}));
  EXPECT_EQ(textlines::SplitLines("a\r\n\r\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(textlines::SplitLines(std::string("a\r\nb\0c\r\n", 8)), (V{"a", "b"}));
  EXPECT_EQ(textlines::SplitLines(""), V{});
}

TEST(TextLines, WritesCrLfAfterEveryLine) {
  TempDir dir;
  textlines::SaveToFile(dir / "x.txt", {"a", "", "b\tc"});
  EXPECT_EQ(ReadFile(dir / "x.txt"), "a\r\n\r\nb\tc\r\n");
  textlines::SaveToFile(dir / "empty.txt", {});
  EXPECT_EQ(ReadFile(dir / "empty.txt"), "");
}
