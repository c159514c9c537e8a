// The "Generating Log" progress window: a bar and a percentage, closed by
// the build that advances it, never by the user.
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "ui/TForm11.h"
#include "ui/qt/FormViews.h"

namespace {

class ProgressDialog : public QDialog {
 public:
  ProgressDialog(TForm11& form, QWidget* parent)
      : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
        form_(form) {
    setWindowTitle(QString::fromStdString(form.Caption));
    setFixedSize(form.Width, form.Height);
    auto* group = new QGroupBox("  Generating Log  ", this);
    group->setGeometry(8, 4, form.Width - 16, form.Height - 12);
    bar_ = new QProgressBar(group);
    bar_->setTextVisible(false);
    bar_->setGeometry(12, 24, form.Width - 16 - 24 - 48, 18);
    label_ = new QLabel(group);
    label_->setGeometry(form.Width - 16 - 52, 24, 44, 18);
    Show();
    // Shown when the step that moved it returns to the event loop: a
    // hand-off that moves the bar by several percents sets and draws it
    // once, not once per percent (the bar draws itself at once on every
    // new value).
    form_.OnRepaint = [this] {
      if (showPending_) return;
      showPending_ = true;
      QTimer::singleShot(0, this, [this] {
        showPending_ = false;
        Show();
      });
    };
  }

 protected:
  // Escape and the window manager's close button do nothing: only the
  // build ends this window.
  void reject() override {}
  void closeEvent(QCloseEvent* event) override {
    if (form_.Visible) event->ignore();
  }

 private:
  void Show() {
    bar_->setRange(0, std::max(form_.ProgressBar1.Max, 1));
    bar_->setValue(form_.ProgressBar1.Position);
    label_->setText(QString::fromStdString(form_.Label1));
  }
  TForm11& form_;
  bool showPending_ = false;
  QProgressBar* bar_;
  QLabel* label_;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm11View(TForm11& form, QWidget* parent) {
  return std::make_unique<ProgressDialog>(form, parent);
}
