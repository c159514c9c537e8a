#include <gtest/gtest.h>

#include "lists/GridFilter.h"
#include "lists/GridHelpers.h"
#include "lists/StringGrid.h"

TEST(GridFilter, KeepsTheRowsWhoseNameHoldsThePartInAnyCase) {
  StringGrid g(4, 8);  // two empty rows below the data
  FillGrid({"DM-Rankin.ut2\t1\td", "ctf-Face.ut2\t2\td", "CTF-Deck.UT2\t3\td", "dm-face2.ut2\t4\td", "noname"}, g);
  struct Case {
    const char* filter;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"", {1, 2, 3, 4, 5}},  // every data row, the nameless one too
      {"face", {2, 4}},       {"FACE", {2, 4}}, {"ctf-", {2, 3}},
      {".ut2", {1, 2, 3, 4}}, {"d.u", {}},  // parts never join across a match
      {"rankin.ut2x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(MatchingRows(g, c.filter, FirstEmptyRow(g)), c.rows);
  }
  EXPECT_TRUE(NameMatchesFilter("CTF-Deck.UT2", "k.ut"));
  EXPECT_EQ(FilterCountText("", 5, 5), "");
  EXPECT_EQ(FilterCountText("face", 2, 5), "2 of 5");
}
