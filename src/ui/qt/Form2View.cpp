#include "ui/TForm2.h"
#include "ui/qt/FormViews.h"

std::unique_ptr<QDialog> CreateForm2View(TForm2&, QWidget*) { return nullptr; }
