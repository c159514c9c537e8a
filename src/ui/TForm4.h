#pragma once
#include <string>

#include "platform/Forms.h"

class TForm1;

// "Cache File Edit": gives a cache entry another cache name (its cache file
// follows), corrects its real file name in the index, and changes the folder
// shown in the view until the next refresh.
class TForm4 : public FormBase {
 public:
  explicit TForm4(TForm1& form1);
  TForm1& Form1;

  static constexpr int kWidth = 386, kHeight = 203;  // fixed size

  std::string Edit1;  // cache name
  std::string Edit2;  // real file name
  std::string Edit3;  // folder (display only)

  // "&Save": renames the cache file, rewrites the index entry and the grid
  // row, then closes. Does nothing while a field is empty; refuses a name
  // that is not a plain file name, with a message in the status bar.
  void Button1Click();
  // "&Cancel": empties the fields and closes.
  void Button2Click();
};
