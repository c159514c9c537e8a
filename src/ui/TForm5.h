#pragma once
#include "platform/Forms.h"

class TForm1;

// "Search Results" window.
class TForm5 : public FormBase {
 public:
  explicit TForm5(TForm1& form1);
  TForm1& Form1;
};
