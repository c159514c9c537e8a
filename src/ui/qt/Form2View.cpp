// The File Types dialog: the grid of types with its pop-up menu.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <exception>

#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/GridModel.h"

namespace {

// A fixed-size view over TForm2: the form's grid and handlers do the work, and this view mirrors
// the selection and runs the menu commands.
class Form2View : public QDialog {
 public:
  Form2View(TForm2& form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(QString::fromStdString(form.Caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(form.Width, form.Height);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    StringGrid& g = form.StringGrid1;
    grid_ = CreateGridView(g, this, model_);
    grid_->setObjectName("StringGrid1");
    grid_->setGeometry(TForm2::GridLeft, TForm2::GridTop, TForm2::GridWidth, TForm2::GridHeight);
    // The header is one pixel taller than a data row.
    grid_->horizontalHeader()->setFixedHeight(g.DefaultRowHeight + 1);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
      // View rows start at 0 while grid row 0 is the heading, hence +1; rendering_ stops Render's
      // own selectRow from writing back.
      if (!rendering_ && current.isValid()) form_.StringGrid1.Row = current.row() + 1;
    });

    menu_ = new QMenu(this);
    for (const auto& item : Form2PopupMenu()) {
      // Each action captures its own handler by value, since item belongs only to the loop.
      auto handler = item.handler;
      QAction* action = menu_->addAction(QString::fromUtf8(item.caption));
      connect(action, &QAction::triggered, this, [this, handler] { Act(handler); });
    }
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
      // Right-clicking a row selects it first, so the command acts on that row; a click on empty
      // space keeps the previous Row.
      QModelIndex index = grid_->indexAt(pos);
      if (index.isValid()) {
        form_.StringGrid1.Row = index.row() + 1;
        grid_->selectRow(index.row());
      }
      menu_->exec(grid_->viewport()->mapToGlobal(pos));
    });

    // FormShow runs through Act like any command, so its errors reach the error box and the grid
    // is drawn.
    Act(&TForm2::FormShow);
  }

 private:
  // Runs a handler; an error that escapes it goes to the error box.
  void Act(void (TForm2::*handler)()) {
    RunGuarded(form_, handler);
    // After every command the main window repaints, and then this view.
    form_.Form1.Repaint();
    Render();
  }

  void Render() {
    rendering_ = true;
    const StringGrid& g = form_.StringGrid1;
    model_->Sync();
    for (int c = 0; c < g.ColCount(); ++c) grid_->setColumnWidth(c, g.ColWidth(c));
    // Grid Row 1 maps to view row 0; a Row of 0 (the heading) or past the end selects nothing.
    if (g.Row >= 1 && g.Row < g.RowCount()) grid_->selectRow(g.Row - 1);
    rendering_ = false;
  }

  TForm2& form_;
  QTableView* grid_ = nullptr;
  GridModel* model_ = nullptr;
  QMenu* menu_ = nullptr;
  bool rendering_ = false;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm2View(TForm2& form, QWidget* parent) {
  return std::make_unique<Form2View>(form, parent);
}
