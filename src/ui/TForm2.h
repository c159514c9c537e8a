#pragma once
#include "platform/Forms.h"

class TForm1;

// "File Types" window.
class TForm2 : public FormBase {
 public:
  explicit TForm2(TForm1& form1);
  TForm1& Form1;
};
