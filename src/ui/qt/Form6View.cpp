// The Program Settings dialog: four tabs of check boxes and the game box.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <exception>
#include <utility>
#include <vector>

#include "settings/GameEnvironment.h"
#include "ui/TForm1.h"
#include "ui/TForm6.h"
#include "ui/qt/FormViews.h"

namespace {

class Form6View : public QDialog {
 public:
  Form6View(TForm6& form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(QString::fromStdString(form.Caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(form.Width, form.Height);

    auto* tabs = new QTabWidget(this);
    tabs->setGeometry(8, 8, 289, 121);
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideNone);
    std::vector<QGroupBox*> groups;
    std::vector<int> used;
    for (const char* caption : Form6Tabs()) {
      auto* page = new QWidget;
      auto* group = new QGroupBox(TForm6::GroupCaption, page);
      group->setGeometry(8, 8, 265, 81);
      tabs->addTab(page, caption);
      groups.push_back(group);
      used.push_back(0);
    }

    for (const auto& info : Form6CheckBoxes()) {
      auto* box = new QCheckBox(info.caption, groups[static_cast<size_t>(info.tab)]);
      box->setGeometry(8, 20 + 24 * used[static_cast<size_t>(info.tab)]++, 253, 17);
      box->setToolTip(info.hint);
      auto field = info.box;
      auto click = info.click;
      // `clicked` comes from the user only, so loading the boxes never saves.
      connect(box, &QCheckBox::clicked, this, [this, field, click](bool checked) {
        form_.*field = checked;
        Act(click);
      });
      boxes_.emplace_back(box, field);
    }

    QGroupBox* corvane = groups[0];
    const int row = 20 + 24 * used[0];
    auto* label = new QLabel(TForm6::GameLabel, corvane);
    label->setGeometry(8, row + 3, 44, 17);
    label->setToolTip(TForm6::GameHint);
    combo_ = new QComboBox(corvane);
    combo_->setGeometry(56, row, 169, 21);
    combo_->setEditable(false);
    combo_->setToolTip(TForm6::GameHint);
    for (const char* entry : kGameEntries) combo_->addItem(entry);
    label->setBuddy(combo_);
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
      form_.ComboBox1 = index;
      Act(&TForm6::ComboBox1Change);
    });

    FitFont();
    form_.FormShow();
    Render();
  }

 private:
  // The fixed layout was drawn for a small dialog font: take 11 pixels, or
  // less when the user's font would cut the longest caption.
  void FitFont() {
    QFont small = font();
    for (int pixels = 11; pixels >= 8; --pixels) {
      small.setPixelSize(pixels);
      setFont(small);
      bool fits = true;
      for (auto& entry : boxes_) fits = fits && entry.first->sizeHint().width() <= entry.first->width();
      if (fits) break;
    }
  }

  // Runs a handler; an error that escapes it (the settings file cannot be
  // written) goes to the error box.
  void Act(void (TForm6::*handler)()) {
    // Called through a local reference, not through the member: GCC 12's
    // dynamic-type check misreads `this` for a member-pointer call on a
    // member inside a lambda, and reports (or crashes on) a sound call.
    TForm6& form = form_;
    form.Form1.Guard([&form, handler] { (form.*handler)(); });
    form_.Form1.Repaint();
    Render();
  }

  void Render() {
    for (auto& [box, field] : boxes_) {
      QSignalBlocker block(box);
      box->setChecked(form_.*field);
    }
    QSignalBlocker block(combo_);
    combo_->setCurrentIndex(form_.ComboBox1);
  }

  TForm6& form_;
  std::vector<std::pair<QCheckBox*, bool TForm6::*>> boxes_;
  QComboBox* combo_ = nullptr;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm6View(TForm6& form, QWidget* parent) {
  return std::make_unique<Form6View>(form, parent);
}
