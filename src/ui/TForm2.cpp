#include "ui/TForm2.h"

TForm2::TForm2(TForm1& form1) : FormBase("Form2"), Form1(form1) { Caption = "File Types"; }
