#include "ui/TForm5.h"
#include "ui/qt/FormViews.h"

std::unique_ptr<QDialog> CreateForm5View(TForm5&, QWidget*) { return nullptr; }
