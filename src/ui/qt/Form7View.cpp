// The "Zip Info" window: renders TForm7 and forwards its menu and resizes.
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <algorithm>

#include "ui/TForm1.h"
#include "ui/TForm7.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/GridModel.h"
#include "ui/qt/MapDetailsView.h"

namespace {

// A ResizingFormView, so each resize lays out the controls, lets the form redo its rows through
// FormResize, then renders. extra_ is the width of the map details strip, or 0 when the strip is
// hidden.
class Form7View : public ResizingFormView<TForm7> {
 public:
  Form7View(TForm7& form, QWidget* parent) : ResizingFormView(form, parent) {
    setWindowTitle(QString::fromStdString(form_.Caption));
    // An archive that holds a map shows its details to the right of the
    // designed window, which keeps its size and arithmetic.
    extra_ = form_.MapDetails.Showing == mapinfo::MapDetailsPanel::Show::Nothing ? 0 : MapDetailsView::kWidth;
    setMinimumSize(TForm7::kMinWidth + extra_, TForm7::kMinHeight);
    resize(form_.Width + extra_, form_.Height);
    details_ = new MapDetailsView(this);
    details_->setVisible(extra_ > 0);

    box_ = new QGroupBox("  Zip Info  ", this);
    box_->setObjectName("GroupBox1");
    nameLabel_ = new QLabel("Zip Name :", box_);
    name_ = new QLabel(box_);
    name_->setObjectName("Label2");

    grid_ = CreateGridView(form_.StringGrid1, box_, model_);
    grid_->setObjectName("StringGrid1");
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    menu_ = new QMenu(this);
    QObject::connect(menu_->addAction("&Install Zip"), &QAction::triggered, this,
                     [this] { Act(&TForm7::InstallZip1Click); });
    menu_->addSeparator();
    QObject::connect(menu_->addAction("&Delete Zip"), &QAction::triggered, this,
                     [this] { Act(&TForm7::DeleteZip1Click); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
      QModelIndex index = grid_->indexAt(pos);
      // A right-click selects the row under the mouse first, so the menu's command acts on that
      // row; a click below the last row leaves the selection as it is.
      if (index.isValid()) grid_->selectRow(index.row());
      menu_->exec(grid_->viewport()->mapToGlobal(pos));
    });

    // The form asks for redraws through this hook. The destructor clears it, so the form never
    // calls into a destroyed view.
    form_.OnRepaint = [this] { Render(); };
    // Centres the dialog on its parent: with the parent's centre at (400, 300) and this rect's
    // centre at (250, 200), the corner goes to (150, 100).
    if (parent) move(parent->geometry().center() - rect().center());
    // Layout comes before Render because FitGridFont measures only the rows the grid's viewport
    // shows, and that needs the grid's real size.
    Layout();
    Render();
  }

  ~Form7View() override { form_.OnRepaint = nullptr; }

 private:
  // Runs a menu handler with its errors sent to the error box, then redraws unless the handler hid
  // the form.
  void Act(void (TForm7::*handler)()) {
    RunGuarded(form_, handler);
    if (form_.Visible) Render();
  }

  void Layout() override {
    // For a 520 by 400 window with no strip, the box is 504 by 384 at (8, 8), and the grid inside
    // it is 488 by 332 at (8, 44).
    box_->setGeometry(8, 8, width() - extra_ - 16, height() - 16);
    details_->setGeometry(width() - extra_, 14, MapDetailsView::kWidth - 8, height() - 22);
    // The caption as wide as its text, the archive's name right after it.
    const QSize hint = nameLabel_->sizeHint();
    const int labelHeight = std::max(16, hint.height());
    nameLabel_->setGeometry(12, 20, hint.width(), labelHeight);
    // The name starts 4 pixels past the caption and ends 12 pixels short of the box's right edge:
    // 12 + caption + 4 + (box − caption − 28) = box − 12.
    name_->setGeometry(12 + hint.width() + 4, 20, box_->width() - hint.width() - 28, labelHeight);
    const QRect gridRect(8, 44, box_->width() - 16, box_->height() - 52);
    grid_->setGeometry(gridRect);
    // The form's width leaves out the details strip, so its column arithmetic sees only the
    // designed window. The grid's height tells the form how many rows fit.
    form_.Width = width() - extra_;
    form_.Height = height();
    form_.StringGrid1.Height = gridRect.height();
  }

  void Render() override {
    const StringGrid& g = form_.StringGrid1;
    name_->setText(QString::fromStdString(form_.Label2));
    details_->Render(form_.MapDetails);
    // Resets the table only when the grid's revision changed since the last sync.
    model_->Sync();
    // Widths are copied from the grid on every render, so widths the form sets take effect at the
    // next one.
    for (int c = 0; c < g.ColCount(); ++c) grid_->setColumnWidth(c, g.ColWidth(c));
    // Columns 2 to 4 must show whole. The font shrinks until they and every heading fit, while
    // other columns may be cut.
    FitGridFont(grid_, g, kGridFontPixels, {2, 3, 4});
    grid_->horizontalHeader()->setFixedHeight(g.HeaderRowHeight);
  }

  QGroupBox* box_;
  QLabel* nameLabel_;
  QLabel* name_;
  QTableView* grid_;
  GridModel* model_;
  QMenu* menu_;
  MapDetailsView* details_;
  int extra_ = 0;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm7View(TForm7& form, QWidget* parent) {
  return std::make_unique<Form7View>(form, parent);
}
