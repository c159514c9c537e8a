#include "ui/TForm6.h"
#include "ui/qt/FormViews.h"

std::unique_ptr<QDialog> CreateForm6View(TForm6&, QWidget*) { return nullptr; }
