#include "ui/TForm7.h"

TForm7::TForm7(TForm1& form1) : FormBase("Form7"), Form1(form1) { Caption = "Zip Info"; }
