#include "ui/TForm4.h"
#include "ui/qt/FormViews.h"

std::unique_ptr<QDialog> CreateForm4View(TForm4&, QWidget*) { return nullptr; }
