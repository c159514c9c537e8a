// "Cache File Edit" on screen: three fields bound to TForm4's Edit1..Edit3
// and its two buttons. Only the buttons close it.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/TForm4.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/MainWindow.h"

namespace {

class Form4View : public QDialog {
 public:
  Form4View(TForm4& form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(QString::fromStdString(form.Caption));
    // A title and nothing else: no minimise, maximise or close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(TForm4::kWidth, TForm4::kHeight);

    auto* box = new QGroupBox("  Cache File Settings  ", this);
    box->setGeometry(8, 8, 370, 150);
    // The captions take the room their text needs (at least the 80 pixels
    // drawn for them); the fields take the rest of the box's width.
    const char* captions[3] = {"Cache Name :", "Real Name :", "Folder :"};
    std::string* fields[3] = {&form.Edit1, &form.Edit2, &form.Edit3};
    QLabel* labels[3];
    int labelWidth = 80;
    for (int i = 0; i < 3; ++i) {
      labels[i] = new QLabel(captions[i], box);
      labelWidth = std::max(labelWidth, labels[i]->sizeHint().width());
    }
    const int fieldLeft = 12 + labelWidth + 4, fieldWidth = box->width() - fieldLeft - 12;
    for (int i = 0; i < 3; ++i) {
      const int rowHeight = std::max(21, labels[i]->sizeHint().height());
      labels[i]->setGeometry(12, 26 + i * 32, labelWidth, rowHeight);
      auto* edit = new QLineEdit(QString::fromStdString(*fields[i]), box);
      edit->setObjectName(QString("Edit%1").arg(i + 1));
      edit->setGeometry(fieldLeft, 26 + i * 32, fieldWidth, rowHeight);
      std::string* field = fields[i];
      connect(edit, &QLineEdit::textChanged, this, [field](const QString& t) { *field = t.toStdString(); });
    }
    auto* note = new QLabel("Folder edit is only Temporary", box);
    note->setGeometry(fieldLeft, 122, std::max(fieldWidth, note->sizeHint().width()),
                      std::max(16, note->sizeHint().height()));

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
  // Escape, and a close box that a window manager may draw all the same,
  // act as the Cancel button.
  void reject() override { form_.Button2Click(); }

 private:
  TForm4& form_;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm4View(TForm4& form, QWidget* parent) {
  return std::make_unique<Form4View>(form, parent);
}
