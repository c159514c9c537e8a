#pragma once
#include "platform/Forms.h"

class TForm1;

// "Zip Info" window.
class TForm7 : public FormBase {
 public:
  explicit TForm7(TForm1& form1);
  TForm1& Form1;
};
