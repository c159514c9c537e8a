#include "ui/TForm11.h"

TForm11::TForm11(TForm1& form1) : FormBase("Form11"), Form1(form1) { Caption = "Generating Log"; }
