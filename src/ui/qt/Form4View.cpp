// "Cache File Edit" on screen: three fields bound to TForm4's Edit1..Edit3
// and its two buttons. Only the buttons close it.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/TForm4.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/MainWindow.h"

namespace {

class Form4View : public QDialog {
 public:
  Form4View(TForm4& form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(QString::fromStdString(form.Caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(TForm4::kWidth, TForm4::kHeight);

    auto* box = new QGroupBox("  Cache File Settings  ", this);
    box->setGeometry(8, 8, 370, 150);
    const char* labels[3] = {"Cache Name :", "Real Name :", "Folder :"};
    std::string* fields[3] = {&form.Edit1, &form.Edit2, &form.Edit3};
    for (int i = 0; i < 3; ++i) {
      auto* label = new QLabel(labels[i], box);
      label->setGeometry(12, 26 + i * 32, 80, 21);
      auto* edit = new QLineEdit(QString::fromStdString(*fields[i]), box);
      edit->setObjectName(QString("Edit%1").arg(i + 1));
      edit->setGeometry(96, 26 + i * 32, 262, 21);
      std::string* field = fields[i];
      connect(edit, &QLineEdit::textChanged, this, [field](const QString& t) { *field = t.toStdString(); });
    }
    auto* note = new QLabel("Folder edit is only Temporary", box);
    note->setGeometry(96, 122, 262, 16);

    auto* save = new QPushButton("&Save", this);
    save->setGeometry(214, 166, 75, 25);
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, [this] {
      form_.Button1Click();
      // A refused name leaves the dialog open; the reason is in the main
      // window's status bar, so show it now rather than after closing.
      if (form_.Visible)
        if (auto* main = dynamic_cast<MainWindow*>(parentWidget())) main->Render();
    });
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setGeometry(297, 166, 75, 25);
    connect(cancel, &QPushButton::clicked, this, [this] { form_.Button2Click(); });
  }

 protected:
  // Escape and the window manager's close do nothing: only the buttons close.
  void reject() override {}

 private:
  TForm4& form_;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm4View(TForm4& form, QWidget* parent) {
  return std::make_unique<Form4View>(form, parent);
}
