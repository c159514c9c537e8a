#pragma once
#include "platform/Forms.h"

class TForm1;

// "Cache File Edit" window.
class TForm4 : public FormBase {
 public:
  explicit TForm4(TForm1& form1);
  TForm1& Form1;
};
