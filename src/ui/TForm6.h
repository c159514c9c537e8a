#pragma once
#include "platform/Forms.h"

class TForm1;

// "Program Settings" window.
class TForm6 : public FormBase {
 public:
  explicit TForm6(TForm1& form1);
  TForm1& Form1;
};
