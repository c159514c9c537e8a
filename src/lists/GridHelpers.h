#pragma once
// The helpers that size, fill and read the list grids.
#include <initializer_list>
#include <string>
#include <vector>

class StringGrid;

// Rows that fit the grid's height: (height - 9) div (row height + 1).
int VisibleRows(const StringGrid& grid);

// Empties the data rows (the selection with them) and sizes the grid for `count` items: one row per
// item when they do not fit (and the column narrower by 18 for the scroll
// bar), otherwise `fit` + 1 rows filling the grid.
void ResetGrid(StringGrid& grid, int count, int extraWidth, int column, int baseWidth, int fit);

// Fits the rows to the grid's height: as many rows as fit, or all filled
// rows when there are more; the header row takes the pixels left over.
// Returns the rows that fit.
int FitRowsToHeight(StringGrid& grid);

// What a window does when resized: fits the rows to the grid's height, then,
// when the window is at least `minWidth` wide, gives columns 1, 2 ... their
// designed widths plus an equal share of the width beyond `minWidth`,
// column 1 narrower by 18 for the scroll bar when not every row fits. False
// when the window is narrower than that and the columns were left alone.
bool FitGridToWindow(StringGrid& grid, int width, int minWidth, std::initializer_list<int> designedWidths);

// Fills data rows 1..n from TAB lines (name, TAB, size, TAB, date).
void FillGrid(const std::vector<std::string>& lines, StringGrid& grid);

// The first data row without a row number (the row count when all have one).
int FirstEmptyRow(const StringGrid& grid);

// Appends the texts of one column, rows 1..count, to the list.
void ReadGridColumn(const StringGrid& grid, int count, int column, std::vector<std::string>& list);

// The grid's rows 1..endRow-1, columns 1 to 3 joined by TABs.
void GridToLines(std::vector<std::string>& lines, int endRow, const StringGrid& grid);
