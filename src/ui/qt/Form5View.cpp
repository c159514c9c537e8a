// The Search Results window: renders TForm5 and feeds its size back so that
// the window's own row and column arithmetic runs on real pixels.
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <algorithm>

#include "lists/StringGrid.h"
#include "ui/TForm5.h"
#include "ui/qt/FormViews.h"
#include "ui/qt/GridModel.h"

namespace {

// Shorthand for converting std::string to QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Layout and Render override the hooks of ResizingFormView, which also holds form_.
class Form5View : public ResizingFormView<TForm5> {
 public:
  Form5View(TForm5& form, QWidget* parent) : ResizingFormView(form, parent) {
    setWindowTitle(Q(form_.Caption));
    setMinimumSize(TForm5::kMinWidth, TForm5::kMinHeight);
    // Never opens below the minimum: a stored 400 × 250 opens at 530 × 303.
    resize(std::max(form_.Width, TForm5::kMinWidth), std::max(form_.Height, TForm5::kMinHeight));

    group_ = new QGroupBox("  Search Results  ", this);
    label1_ = new QLabel("Searched For :", group_);
    label2_ = new QLabel(group_);

    grid_ = CreateGridView(form_.StringGrid1, group_, model_);
    grid_->setObjectName("StringGrid1");
    // No horizontal scrolling, since the form fits the column widths to the grid size it is given.
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    save_ = new QPushButton("&Save", group_);
    // Render runs after the handler, so whatever Button1Click changed is shown.
    QObject::connect(save_, &QPushButton::clicked, this, [this] {
      form_.Run(&TForm5::Button1Click);
      Render();
    });
    label3_ = new QLabel("Total Found :", group_);
    label4_ = new QLabel(group_);
    Layout();
    Render();
  }

 private:
  // Places the controls for the window's size and tells the form.
  void Layout() override {
    const int w = width(), h = height();
    group_->setGeometry(8, 8, w - 16, h - 16);
    const int gw = group_->width(), gh = group_->height();
    // The grid leaves 40 pixels above it for the search caption and 40 below it for the Save row;
    // a 530 × 303 window gives a 514 × 287 group and a 498 × 207 grid.
    grid_->setGeometry(8, 40, gw - 16, gh - 40 - 40);
    save_->setGeometry(8, gh - 33, 75, 25);
    // Each caption as wide as its text, its value right after it.
    const QSize hint1 = label1_->sizeHint(), hint3 = label3_->sizeHint();
    // A caption taller than 16 pixels moves up by the excess, never above 0: a 20-pixel hint gives
    // a top of 16.
    const int top = std::max(0, 20 - (hint1.height() - 16));
    label1_->setGeometry(8, top, hint1.width(), std::max(16, hint1.height()));
    label2_->setGeometry(8 + hint1.width() + 4, top, gw - hint1.width() - 20, std::max(16, hint1.height()));
    // Total Found sits 12 pixels above the group's bottom, at x 96, to the right of the 75-pixel
    // Save button at x 8.
    const int bottom = gh - 12 - std::max(16, hint3.height());
    label3_->setGeometry(96, bottom, hint3.width(), std::max(16, hint3.height()));
    label4_->setGeometry(96 + hint3.width() + 4, bottom, 80, std::max(16, hint3.height()));
    form_.Width = w;
    form_.Height = h;
    // Feeding the real sizes back lets the form's row and column arithmetic use the grid's actual
    // height.
    form_.StringGrid1.Height = grid_->height();
  }

  void Render() override {
    const StringGrid& g = form_.StringGrid1;
    model_->Sync();
    for (int c = 0; c < g.ColCount(); ++c) grid_->setColumnWidth(c, g.ColWidth(c));
    FitGridFont(grid_, g, kGridFontPixels, {2, 3});
    // The header height follows the form's HeaderRowHeight instead of Qt's default.
    grid_->horizontalHeader()->setFixedHeight(g.HeaderRowHeight);
    label2_->setText(Q(form_.Label2));
    label4_->setText(Q(form_.Label4));
  }

  QGroupBox* group_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  QTableView* grid_ = nullptr;
  GridModel* model_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm5View(TForm5& form, QWidget* parent) {
  return std::make_unique<Form5View>(form, parent);
}
