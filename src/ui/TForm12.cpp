/*
 * Fills the Install Preview grid. The constructor sizes the window and fills it with no rows. Fill
 * keeps a copy of the rows in Rows, resizes the grid and clears every cell. It then writes the
 * headings and one numbered row per entry, and sizes each column from its longest text.
 */
#include "ui/TForm12.h"

#include <algorithm>

TForm12::TForm12(TForm1& form1) : FormBase("Form12"), Form1(form1) {
  Caption = "Install Preview";
  Width = kMinWidth;
  Height = kMinHeight;
  Fill({});
}

void TForm12::Fill(const std::vector<installer::PreviewRow>& rows) {
  Rows = rows;
  StringGrid& g = StringGrid1;
  // At least one data row is kept even for no rows, so an empty preview still shows a heading and
  // one blank row.
  g.SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
  for (int c = 0; c < g.ColCount(); ++c)
    for (int r = 0; r < g.RowCount(); ++r) g.SetCell(c, r, "");
  const char* headings[] = {"", " Archive", " File", " Folder", " Action"};
  for (int c = 0; c < 5; ++c) g.SetCell(c, 0, headings[c]);
  // These are starting widths in characters, matching the heading lengths, so no column is
  // narrower than its heading. The heading minimum of 8 gives 8*7+8 = 64 pixels. A 100-character
  // path is capped at 80, giving 568.
  size_t longest[5] = {3, 8, 8, 8, 8};
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    const std::string cells[5] = {std::to_string(r), rows[i].archive, rows[i].entry, rows[i].folder, rows[i].action};
    for (int c = 0; c < 5; ++c) {
      g.SetCell(c, r, cells[c]);
      longest[c] = std::max(longest[c], cells[c].size());
    }
  }
  // About seven pixels a character in the grids' small font.
  for (int c = 0; c < 5; ++c) g.SetColWidth(c, static_cast<int>(std::min<size_t>(longest[c], 80)) * 7 + 8);
  // Row 1 exists even when rows is empty, because of the minimum of two rows above.
  g.Row = 1;
  g.Touch();
}
