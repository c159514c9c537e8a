/*
 * Checks which names count as bare: slashes, backslashes, colons, an inner NUL, and empty, dot or
 * dot-dot names are refused.
 */
#include <gtest/gtest.h>

#include "platform/Text.h"

TEST(Text, BareFileNamesHoldNoPathOrDriveParts) {
  const std::pair<const char*, bool> cases[] = {
      {"DM-Deck.ut2", true},
      {"Name With Spaces.utx", true},
      {".hidden", true},
      {"a..b.u", true},
      {"", false},
      {".", false},
      {"..", false},
      {"Maps/DM-X.ut2", false},
      {"..\\DM-X.ut2", false},
      {"C:DM-X.ut2", false},
      {"DM:X.ut2", false},
      {"/DM-X.ut2", false},
  };
  for (const auto& [name, bare] : cases) EXPECT_EQ(text::IsBareFileName(name), bare) << name;
  // The explicit length keeps the NUL inside the name.
  EXPECT_FALSE(text::IsBareFileName(std::string("DM-X\0.ut2", 9)));
}
