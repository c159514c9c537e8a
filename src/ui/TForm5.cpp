/*
 * Shows search results in a four-column grid. ShowResults resets and fills the grid, selects the
 * first row and sets the labels to the search text and the row count. Button1Click saves the rows
 * as a map list and FormResize spreads any extra width. Run sends a handler through the main
 * window's Guard.
 */
#include "ui/TForm5.h"

#include <exception>

#include "lists/GridHelpers.h"
#include "platform/Dialogs.h"
#include "platform/TextLines.h"
#include "ui/TForm1.h"

TForm5::TForm5(TForm1& form1) : FormBase("Form5"), Form1(form1) {
  Caption = "Search Results";
  Width = kMinWidth;
  Height = kMinHeight;
  // Nine rows of 18 pixels fit below the 9 pixels of borders.
  StringGrid1.Height = 171;
  StringGrid1.DefaultRowHeight = 17;
  StringGrid1.HeaderRowHeight = 20;
  const int widths[] = {30, 250, 80, 121};
  for (int c = 0; c < 4; ++c) StringGrid1.SetColWidth(c, widths[c]);
  StringGrid1.SetCell(0, 0, "");
  StringGrid1.SetCell(1, 0, " File Name");
  StringGrid1.SetCell(2, 0, " File Size (KB)");
  StringGrid1.SetCell(3, 0, " File Created");
}

void TForm5::ShowResults(const std::vector<std::string>& lines, const std::string& searchText) {
  const int fit = VisibleRows(StringGrid1);
  // A third of the width beyond the minimum: a window 90 pixels wider than kMinWidth passes 30.
  // The visible rows minus the header row are passed too.
  const int extra = (Width - kMinWidth) / 3;
  ResetGrid(StringGrid1, static_cast<int>(lines.size()), extra, 1, 250, fit - 1);
  FillGrid(lines, StringGrid1);
  StringGrid1.Row = 1;
  StringGrid1.Touch();
  Label2 = searchText;
  // Counts the filled rows before the first empty one, less the header row.
  Label4 = std::to_string(FirstEmptyRow(StringGrid1) - 1);
}

void TForm5::Button1Click() {
  FileDialogOptions options;
  options.pathMustExist = true;
  options.overwritePrompt = false;  // the list replaces any file of that name
  options.filter = "Maps List (*.mps)|*.mps";
  options.defaultExt = "mps";
  options.fileName = "";
  options.title = "Save Maps List.";
  auto target = Form1.Dlg.SaveFile(options);
  if (!target) return;
  std::vector<std::string> lines;
  // Only rows up to the first empty one are written, so the file matches the count shown.
  GridToLines(lines, FirstEmptyRow(StringGrid1), StringGrid1);
  textlines::SaveToFile(*target, lines);
  Form1.StatusBar1.Panels[1] = std::to_string(lines.size()) + " Maps Saved to File.";
  Form1.Repaint();
}

void TForm5::Run(void (TForm5::*handler)()) {
  // Any handler of this form, such as &TForm5::Button1Click, runs inside Form1.Guard.
  Form1.Guard([&] { (this->*handler)(); });
}

// The three widths are the constructor's widths for columns 1 to 3; the number column is not
// passed.
void TForm5::FormResize() { FitGridToWindow(StringGrid1, Width, kMinWidth, {250, 80, 121}); }
