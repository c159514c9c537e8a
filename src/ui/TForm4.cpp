#include "ui/TForm4.h"

TForm4::TForm4(TForm1& form1) : FormBase("Form4"), Form1(form1) { Caption = "Cache File Edit"; }
