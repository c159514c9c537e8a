#include "ui/TForm7.h"
#include "ui/qt/FormViews.h"

std::unique_ptr<QDialog> CreateForm7View(TForm7&, QWidget*) { return nullptr; }
