#include "ui/TForm6.h"

TForm6::TForm6(TForm1& form1) : FormBase("Form6"), Form1(form1) { Caption = "Program Settings"; }
