// The About dialog.
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "ui/TForm3.h"
#include "ui/qt/FormViews.h"

namespace {

// A picture label on which every mouse press, with any button, calls TForm3::ImageClick.
class ClickableLabel : public QLabel {
 public:
  ClickableLabel(TForm3& form, QWidget* parent) : QLabel(parent), form_(form) {}

 protected:
  void mousePressEvent(QMouseEvent*) override { form_.ImageClick(); }

 private:
  TForm3& form_;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm3View(TForm3& form, QWidget* parent) {
  // No class of its own: the dialog is built here, and its child widgets belong to it through Qt
  // parenting.
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setWindowTitle(QString::fromStdString(form.Caption));
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog->setFixedSize(form.Width, form.Height);
  auto* group = new QGroupBox(QString::fromStdString(form.GroupCaption), dialog.get());
  group->setGeometry(8, 8, form.Width - 16, form.Height - 16);
  auto* picture = new ClickableLabel(form, group);
  // The picture fills 216 × 246 at the group's left; the pixmap keeps its aspect ratio, so it may
  // fall short on one side.
  picture->setGeometry(8, 20, 216, 246);
  picture->setPixmap(QPixmap(":/corvane/about.png").scaled(216, 246, Qt::KeepAspectRatio));
  auto* textBox = new QPlainTextEdit(group);
  textBox->setReadOnly(true);
  textBox->setFrameStyle(QFrame::NoFrame);
  textBox->setStyleSheet("background: transparent;");
  // The text starts at 232, right of the picture, and takes the rest of the group less 8 pixels; a
  // width of 500 gives 500 − 16 − 240 = 244.
  textBox->setGeometry(232, 20, form.Width - 16 - 240, 246);
  QStringList lines;
  for (const auto& l : form.Lines) lines << QString::fromStdString(l);
  // The form's lines are joined with newlines into one read-only, frameless, transparent box.
  textBox->setPlainText(lines.join('\n'));
  return dialog;
}
