// The "Install Preview" window: the preview's grid and a Close button.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/TForm12.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/GridModel.h"

namespace {

// Mirrors TForm12: the form holds the grid data and the size, and this view only shows them.
class Form12View : public QDialog {
 public:
  Form12View(TForm12& form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(QString::fromStdString(form_.Caption));
    setMinimumSize(TForm12::kMinWidth / 2, TForm12::kMinHeight / 2);
    // Opens at the form's stored size; it may shrink to half the form's minimum.
    resize(form_.Width, form_.Height);
    auto* layout = new QVBoxLayout(this);
    grid_ = CreateGridView(form_.StringGrid1, this, model_);
    grid_->setObjectName("StringGrid1");
    layout->addWidget(grid_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close goes through the form rather than straight to QDialog, so the form's own Close logic
    // runs.
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, [this] { form_.Close(); });
    layout->addWidget(buttons);
    // The form asks for redraws through OnRepaint; the destructor clears it so the form never
    // calls into a destroyed view.
    form_.OnRepaint = [this] { model_->Sync(); };
    model_->Sync();
  }
  ~Form12View() override { form_.OnRepaint = nullptr; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QDialog::resizeEvent(event);
    // The size flows back, so a view built later opens at this size.
    form_.Width = width();
    form_.Height = height();
  }

 private:
  TForm12& form_;
  QTableView* grid_ = nullptr;
  GridModel* model_ = nullptr;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm12View(TForm12& form, QWidget* parent) {
  return std::make_unique<Form12View>(form, parent);
}
