// The "Check Maps" window: what the check has found so far, a Close button,
// and beside the list the details of the selected row's map.
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "ui/TForm1.h"
#include "ui/TForm13.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/GridModel.h"
#include "ui/qt/MapDetailsView.h"

namespace {

// Shows TForm13's grid and label beside the main window's map details, which come from
// form_.Form1.MapDetails.
class Form13View : public QDialog {
 public:
  Form13View(TForm13& form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(QString::fromStdString(form_.Caption));
    setMinimumSize(TForm13::kMinWidth / 2, TForm13::kMinHeight / 2);
    // The stored Width excludes the details panel, so the panel's width is added here and
    // subtracted again in resizeEvent.
    resize(form_.Width + MapDetailsView::kWidth, form_.Height);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setObjectName("Label1");
    layout->addWidget(label_);
    auto* row = new QHBoxLayout;
    grid_ = CreateGridView(form_.StringGrid1, this, model_);
    grid_->setObjectName("StringGrid1");
    row->addWidget(grid_, 1);
    details_ = new MapDetailsView(this);
    details_->setFixedWidth(MapDetailsView::kWidth);
    row->addWidget(details_);
    layout->addLayout(row, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, [this] { form_.Close(); });
    layout->addWidget(buttons);
    QObject::connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this](const QModelIndex& current) {
                       // Grid row 0 is the heading, so a view row that maps below 1 is ignored;
                       // GridRow translates view rows to grid rows.
                       if (!current.isValid() || model_->GridRow(current.row()) < 1) return;
                       // Row is set before StringGrid1Click so that the handler reads the newly
                       // chosen row.
                       form_.StringGrid1.Row = model_->GridRow(current.row());
                       form_.StringGrid1Click();
                       Render();
                     });
    // The details worker's results arrive through the main window.
    form_.OnRepaint = [this] { Render(); };
    // Form1's handler is chained, not replaced: the earlier one runs first, then this view
    // redraws.
    previousRepaint_ = form_.Form1.OnRepaint;
    form_.Form1.OnRepaint = [this] {
      if (previousRepaint_) previousRepaint_();
      Render();
    };
    Render();
  }
  // Putting previousRepaint_ back stops Form1 from calling a lambda bound to this destroyed view.
  ~Form13View() override {
    form_.OnRepaint = nullptr;
    form_.Form1.OnRepaint = previousRepaint_;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QDialog::resizeEvent(event);
    // With a panel 250 pixels wide, a 900-pixel dialog stores Width 650.
    form_.Width = width() - MapDetailsView::kWidth;
    form_.Height = height();
  }

 private:
  // Syncs the grid, label and details together, so a worker result or a row change shows all three
  // at once.
  void Render() {
    model_->Sync();
    label_->setText(QString::fromStdString(form_.Label1));
    details_->Render(form_.Form1.MapDetails);
  }

  TForm13& form_;
  QLabel* label_ = nullptr;
  QTableView* grid_ = nullptr;
  GridModel* model_ = nullptr;
  MapDetailsView* details_ = nullptr;
  std::function<void()> previousRepaint_;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm13View(TForm13& form, QWidget* parent) {
  return std::make_unique<Form13View>(form, parent);
}
