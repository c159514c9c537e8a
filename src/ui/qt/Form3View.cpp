// The About dialog.
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>

#include "ui/TForm3.h"
#include "ui/qt/FormViews.h"

namespace {

class ClickableLabel : public QLabel {
 public:
  ClickableLabel(TForm3& form, QWidget* parent) : QLabel(parent), form_(form) {}

 protected:
  void mousePressEvent(QMouseEvent*) override { form_.ImageClick(); }

 private:
  TForm3& form_;
};

}  // namespace

// The picture lives in the resources of a static library, whose
// registration the linker drops unless something asks for it.
static void LoadResources() { Q_INIT_RESOURCE(corvane); }

std::unique_ptr<QDialog> CreateForm3View(TForm3& form, QWidget* parent) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setWindowTitle(QString::fromStdString(form.Caption));
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog->setFixedSize(form.Width, form.Height);
  auto* group = new QGroupBox(QString::fromStdString(form.GroupCaption), dialog.get());
  group->setGeometry(8, 8, form.Width - 16, form.Height - 16);
  auto* picture = new ClickableLabel(form, group);
  picture->setGeometry(8, 20, 216, 246);
  LoadResources();
  picture->setPixmap(QPixmap(":/corvane/about.png").scaled(216, 246, Qt::KeepAspectRatio));
  auto* textBox = new QPlainTextEdit(group);
  textBox->setReadOnly(true);
  textBox->setFrameStyle(QFrame::NoFrame);
  textBox->setStyleSheet("background: transparent;");
  textBox->setGeometry(232, 20, form.Width - 16 - 240, 246);
  textBox->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The font below is chosen so that the fifteen lines fit: no scroll bars.
  textBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  textBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QStringList lines;
  for (const auto& l : form.Lines) lines << QString::fromStdString(l);
  textBox->setPlainText(lines.join('\n'));
  // The box was drawn for a small dialog font: take 11 pixels, or less when
  // the user's font would cut the longest line.
  QFont small = textBox->font();
  for (int pixels = 11; pixels >= 8; --pixels) {
    small.setPixelSize(pixels);
    const QFontMetrics metrics(small);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    // The margins on both sides, and room for the caret at the end.
    if (widest + 2 * textBox->document()->documentMargin() + 8 <= textBox->width()) break;
  }
  textBox->setFont(small);
  return dialog;
}
