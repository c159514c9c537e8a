/*
 * Checks how FillGrid turns tab-separated lines into numbered grid rows, including lines without
 * tabs, with leading or doubled tabs, and a lone tab. Also checks how ResetGrid empties and sizes
 * a grid against the rows that fit its height, and how ReadGridColumn and GridToLines turn the
 * rows back into values and lines. Each test builds its own StringGrid, so nothing is shared
 * between tests.
 */
#include <gtest/gtest.h>

#include "lists/GridHelpers.h"
#include "lists/StringGrid.h"

namespace {
// Returns cells 0 to 3 of row r: the row number, name, size and date.
std::vector<std::string> Row(const StringGrid& g, int r) {
  return {g.Cell(0, r), g.Cell(1, r), g.Cell(2, r), g.Cell(3, r)};
}
}  // namespace

TEST(FillGrid, SplitsEveryLineShape) {
  StringGrid g(4, 10);
  FillGrid(
      {"a.ut2\t12\t01/01/2003", "noTab", "one\ttab", "\t\tlead\tsize\tdate\twith\ttabs", "name\t\tsize\tdate", "\t"},
      g);
  using V = std::vector<std::string>;
  EXPECT_EQ(Row(g, 1), (V{"1", "a.ut2", "12", "01/01/2003"}));
  EXPECT_EQ(Row(g, 2), (V{"2", "", "", ""}));  // only the number
  EXPECT_EQ(Row(g, 3), (V{"3", "one", "", ""}));
  // The leading tabs are skipped, and the third field keeps every tab that follows it.
  EXPECT_EQ(Row(g, 4), (V{"4", "lead", "size", "date\twith\ttabs"}));
  EXPECT_EQ(Row(g, 5), (V{"5", "name", "size", "date"}));
  EXPECT_EQ(Row(g, 6), (V{"6", "", "", ""}));
  EXPECT_EQ(FirstEmptyRow(g), 7);
}

TEST(ResetGrid, FillsTheGridOrMakesRoomForTheScrollBar) {
  StringGrid g(4, 3);
  g.Height = 369;
  int fit = VisibleRows(g) - 1;
  // A height of 369 gives 20 visible rows, so fit is 19 data rows under the fixed row.
  EXPECT_EQ(VisibleRows(g), 20);
  g.SetCell(1, 1, "old");
  ResetGrid(g, fit, 0, 1, 237, fit);  // exactly what fits: no scroll bar
  EXPECT_EQ(g.RowCount(), fit + 1);
  EXPECT_EQ(g.ColWidth(1), 237);
  EXPECT_EQ(g.Cell(1, 1), "");
  ResetGrid(g, fit + 1, 100, 1, 237, fit);  // one more: a row each, 18 narrower
  EXPECT_EQ(g.RowCount(), fit + 2);
  EXPECT_EQ(g.ColWidth(1), 237 + 100 - 18);
  EXPECT_EQ(FirstEmptyRow(g), 1);
}

TEST(GridLines, ReadColumnAndWriteLines) {
  StringGrid g(4, 5);
  FillGrid({"a\t1\td1", "b\t2\td2"}, g);
  std::vector<std::string> names;
  // ReadGridColumn takes the last data row, one less than FirstEmptyRow, while GridToLines takes
  // FirstEmptyRow itself.
  ReadGridColumn(g, FirstEmptyRow(g) - 1, 1, names);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  std::vector<std::string> lines;
  GridToLines(lines, FirstEmptyRow(g), g);
  EXPECT_EQ(lines, (std::vector<std::string>{"a\t1\td1", "b\t2\td2"}));
}
