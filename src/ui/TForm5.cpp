#include "ui/TForm5.h"

TForm5::TForm5(TForm1& form1) : FormBase("Form5"), Form1(form1) { Caption = "Search Results"; }
