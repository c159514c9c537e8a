#pragma once
// The About dialog.
#include <string>
#include <vector>

#include "platform/Forms.h"

class TForm1;

class TForm3 : public FormBase {
 public:
  explicit TForm3(TForm1& form1);
  TForm1& Form1;
  std::string GroupCaption = "  About Corvane  ";
  std::vector<std::string> Lines;  // the read-only text box
  void ImageClick() { Close(); }   // clicking the picture closes the dialog
};
