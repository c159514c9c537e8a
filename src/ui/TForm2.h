#pragma once
// The File Types dialog: the game types of the settings file in a grid,
// with a pop-up menu to add, delete and reload them. Every change rebuilds
// the main window's type tabs and reloads its maps.
#include <vector>

#include "lists/StringGrid.h"
#include "platform/Forms.h"

class TForm1;
class TForm2;

struct Form2MenuItem {
  const char* caption;
  void (TForm2::*handler)();
};
// "&Add File Type", "&Delete File Type", "&Reload File Types".
const std::vector<Form2MenuItem>& Form2PopupMenu();

class TForm2 : public FormBase {
 public:
  explicit TForm2(TForm1& form1);
  TForm1& Form1;

  // Three columns (number, " Type", " Description"), one header row, at
  // (8, 8), 320 by 185; whole-row selection, no editing.
  StringGrid StringGrid1{3, 10};
  static constexpr int GridLeft = 8, GridTop = 8, GridWidth = 320, GridHeight = 185;

  void FormShow();
  void AddFileType1Click();
  void DeleteFileType1Click();
  void ReloadFileTypes1Click();

 private:
  // After a change: the tabs, this grid and the main window's maps anew.
  void ShowChangedTypes();
};
