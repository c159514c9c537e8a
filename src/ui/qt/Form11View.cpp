#include "ui/TForm11.h"
#include "ui/qt/FormViews.h"

std::unique_ptr<QDialog> CreateForm11View(TForm11&, QWidget*) { return nullptr; }
