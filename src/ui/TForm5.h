#pragma once
// "Search Results" window: the hits of the last search, kept between
// searches together with the window's size, and saved as a map list.
#include <string>
#include <vector>

#include "lists/StringGrid.h"
#include "platform/Forms.h"

class TForm1;

class TForm5 : public FormBase {
 public:
  static constexpr int kMinWidth = 530;
  static constexpr int kMinHeight = 303;

  explicit TForm5(TForm1& form1);
  TForm1& Form1;

  StringGrid StringGrid1{4, 9};
  std::string Label2;  // the search text
  std::string Label4;  // the number of hits

  // Sizes and fills the grid with result lines (name TAB size TAB date) and
  // sets the two labels.
  void ShowResults(const std::vector<std::string>& lines, const std::string& searchText);

  // "&Save": writes the hits as a map list file.
  void Button1Click();
  // Runs a handler of this window; an error that escapes it goes to the
  // application's error box.
  void Run(void (TForm5::*handler)());
  // Fits rows, header height and column widths to the window's size.
  void FormResize();
};
