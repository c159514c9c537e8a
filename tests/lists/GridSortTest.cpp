#include <gtest/gtest.h>

#include "lists/GridHelpers.h"
#include "lists/GridSort.h"
#include "lists/StringGrid.h"
#include "platform/LocalDates.h"

namespace {

using Names = std::vector<std::string>;

// A grid of map rows with two rows empty below them, as a view leaves it.
StringGrid MapGrid() {
  dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
  StringGrid g(4, 8);
  FillGrid({"b.ut2\t10\t12/31/2003 10:00:00", "A.ut2\t9\t01/02/2004", "c.ut2\t123\t01/02/2004",
            "a.ut2\t10\t05/17/2003 14:03:09", "B.ut2\t9\t12/31/2003 09:59:59"},
           g);
  return g;
}

Names NamesOf(const StringGrid& g) {
  Names names;
  for (int r = 1; r < FirstEmptyRow(g); ++r) {
    EXPECT_EQ(g.Cell(0, r), std::to_string(r));  // numbered as shown
    names.push_back(g.Cell(1, r));
  }
  return names;
}

}  // namespace

TEST(GridSort, SortsNamesIgnoringCaseSizesAsNumbersAndDatesAsDates) {
  struct Case {
    int column;
    bool descending;
    SortKey key;
    Names order;
  };
  // Equal keys keep the view's order in both directions.
  const Case cases[] = {
      {1, false, SortKey::Text, {"A.ut2", "a.ut2", "b.ut2", "B.ut2", "c.ut2"}},
      {1, true, SortKey::Text, {"c.ut2", "b.ut2", "B.ut2", "A.ut2", "a.ut2"}},
      {2, false, SortKey::Number, {"A.ut2", "B.ut2", "b.ut2", "a.ut2", "c.ut2"}},
      {2, true, SortKey::Number, {"c.ut2", "b.ut2", "a.ut2", "A.ut2", "B.ut2"}},
      {3, false, SortKey::Date, {"a.ut2", "B.ut2", "b.ut2", "A.ut2", "c.ut2"}},
      {3, true, SortKey::Date, {"A.ut2", "c.ut2", "b.ut2", "B.ut2", "a.ut2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + (c.descending ? " descending" : " ascending"));
    StringGrid g = MapGrid();
    EXPECT_EQ(ColumnSortKey(g, c.column, FirstEmptyRow(g)), c.key);
    SortGridRows(g, GridSort{c.column, c.descending}, FirstEmptyRow(g));
    EXPECT_EQ(NamesOf(g), c.order);
    EXPECT_EQ(FirstEmptyRow(g), 6);  // the empty rows stay below
  }
}

TEST(GridSort, ReportsWhereEachRowWentAndPutsEmptyCellsLast) {
  StringGrid g = MapGrid();
  g.SetCell(2, 3, "");  // c.ut2 without a size
  const std::vector<int> moved = SortGridRows(g, GridSort{2, true}, FirstEmptyRow(g));
  EXPECT_EQ(NamesOf(g), (Names{"b.ut2", "a.ut2", "A.ut2", "B.ut2", "c.ut2"}));
  EXPECT_EQ(moved, (std::vector<int>{0, 1, 3, 5, 2, 4}));
  // A size that is no number makes the column sort as text.
  g.SetCell(2, 1, "big");
  EXPECT_EQ(ColumnSortKey(g, 2, FirstEmptyRow(g)), SortKey::Text);
}

TEST(GridSort, AClickSortsASecondClickReversesAndTheFixedColumnDoesNothing) {
  GridSort s;
  EXPECT_FALSE(s.Active());
  s = NextSort(s, 0);
  EXPECT_FALSE(s.Active());
  s = NextSort(s, 2);
  EXPECT_EQ(s.column, 2);
  EXPECT_FALSE(s.descending);
  s = NextSort(s, 2);
  EXPECT_TRUE(s.descending);
  s = NextSort(s, 1);
  EXPECT_EQ(s.column, 1);
  EXPECT_FALSE(s.descending);
  // Not sorted: the rows stay exactly as they are.
  StringGrid g = MapGrid();
  SortGridRows(g, GridSort{}, FirstEmptyRow(g));
  EXPECT_EQ(NamesOf(g), (Names{"b.ut2", "A.ut2", "c.ut2", "a.ut2", "B.ut2"}));
}

TEST(GridSelection, FollowsItsRowsThroughASortAndEndsWithTheRows) {
  StringGrid g = MapGrid();  // b A c a B
  g.Row = 3;
  g.Select({4, 1, 4, 0, 9});  // the fixed row, rows past the end and repeats are dropped
  EXPECT_EQ(g.Selection(), (std::vector<int>{1, 4}));
  EXPECT_EQ(g.SelectedRows(), (std::vector<int>{1, 4}));

  SortGridRows(g, GridSort{1, false}, FirstEmptyRow(g));  // A a b B c
  Names selected;
  for (int r : g.SelectedRows()) selected.push_back(g.Cell(1, r));
  EXPECT_EQ(selected, (Names{"a.ut2", "b.ut2"}));

  g.SetRowCount(3);  // rows 1 and 2 are left: a.ut2 went with row 2
  EXPECT_EQ(g.Selection(), (std::vector<int>{2}));
  EXPECT_EQ(g.SelectedRows(), (std::vector<int>{g.Row}));  // one row stands for Row alone

  g.Select({1, 2});
  ResetGrid(g, 2, 0, 1, 100, 5);  // a view refilled: a new list, nothing of it selected
  EXPECT_TRUE(g.Selection().empty());
}
