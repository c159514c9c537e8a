#pragma once
#include "platform/Forms.h"

class TForm1;

// "Generating Log" window.
class TForm11 : public FormBase {
 public:
  explicit TForm11(TForm1& form1);
  TForm1& Form1;
};
