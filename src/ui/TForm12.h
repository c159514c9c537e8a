#pragma once
#include <vector>

#include "install/InstallPreview.h"
#include "lists/StringGrid.h"
#include "platform/Forms.h"

class TForm1;

// "Install Preview": what installing the selected archives would do, one
// row per entry. Filled by the main window's Preview Install and shown
// modally; it changes nothing.
class TForm12 : public FormBase {
 public:
  static constexpr int kMinWidth = 640, kMinHeight = 360;

  explicit TForm12(TForm1& form1);
  TForm1& Form1;

  // Columns: row number, archive, file, folder, action.
  StringGrid StringGrid1{5, 2};
  std::vector<installer::PreviewRow> Rows;  // what the grid shows

  // Puts the rows in the grid, each column as wide as its longest text.
  void Fill(const std::vector<installer::PreviewRow>& rows);
};
