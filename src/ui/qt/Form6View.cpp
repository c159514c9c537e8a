// The Program Settings dialog: four tabs of check boxes and the game box.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "settings/GameEnvironment.h"
#include "ui/TForm1.h"
#include "ui/TForm6.h"
#include "ui/qt/FormViews.h"

namespace {

const int kBoxWidth = 253;  // a check box's row inside its group

class Form6View : public QDialog {
 public:
  Form6View(TForm6& form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(QString::fromStdString(form.Caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    tabs_ = new QTabWidget(this);
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    for (const char* caption : Form6Tabs()) {
      auto* page = new QWidget;
      groups_.push_back(new QGroupBox(TForm6::GroupCaption, page));
      tabs_->addTab(page, caption);
    }

    for (const auto& info : Form6CheckBoxes()) {
      auto* box = new QCheckBox(info.caption, groups_[static_cast<size_t>(info.tab)]);
      box->setToolTip(info.hint);
      auto field = info.box;
      auto click = info.click;
      // `clicked` comes from the user only, so loading the boxes never saves.
      connect(box, &QCheckBox::clicked, this, [this, field, click](bool checked) {
        form_.*field = checked;
        Act(click);
      });
      boxes_.emplace_back(box, field);
      tabOf_.push_back(info.tab);
    }

    label_ = new QLabel(TForm6::GameLabel, groups_[0]);
    label_->setToolTip(TForm6::GameHint);
    combo_ = new QComboBox(groups_[0]);
    combo_->setEditable(false);
    combo_->setToolTip(TForm6::GameHint);
    for (const char* entry : kGameEntries) combo_->addItem(entry);
    label_->setBuddy(combo_);
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
      form_.ComboBox1 = index;
      Act(&TForm6::ComboBox1Change);
    });

    FitFont();
    Place();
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
      for (auto& entry : boxes_) fits = fits && entry.first->sizeHint().width() <= kBoxWidth;
      if (fits) break;
    }
  }

  // The drawn layout, grown where what the tabs hold needs more room: each
  // check box a row, the game box a row under the Corvane tab's boxes, and
  // every group, tab and the dialog as tall as their contents.
  void Place() {
    const int boxHeight = std::max(17, boxes_.front().first->sizeHint().height());
    const int pitch = std::max(24, boxHeight + 7);
    const int comboHeight = std::max(21, combo_->sizeHint().height());
    const int top = std::max(20, groups_.front()->fontMetrics().height() + 6);
    std::vector<int> used(groups_.size(), 0);
    for (size_t i = 0; i < boxes_.size(); ++i) {
      const size_t tab = static_cast<size_t>(tabOf_[i]);
      boxes_[i].first->setGeometry(8, top + pitch * used[tab]++, kBoxWidth, boxHeight);
    }
    const int gameRow = top + pitch * used[0];
    const int labelWidth = std::max(44, label_->sizeHint().width());
    label_->setGeometry(8, gameRow + (comboHeight - boxHeight) / 2, labelWidth, boxHeight);
    combo_->setGeometry(12 + labelWidth, gameRow, std::min(169, 265 - 8 - (12 + labelWidth)), comboHeight);
    used[0] = -1;  // the game row ends the Corvane tab

    int groupHeight = 81;
    for (size_t tab = 0; tab < groups_.size(); ++tab) {
      const int bottom = used[tab] < 0 ? gameRow + comboHeight : top + pitch * used[tab] - (pitch - boxHeight);
      groupHeight = std::max(groupHeight, bottom + 8);
    }
    for (QGroupBox* group : groups_) {
      group->setGeometry(8, 8, 265, groupHeight);
      group->parentWidget()->setMinimumSize(8 + 265 + 8, 8 + groupHeight + 8);
    }
    // The tab control's own measure of a page of that size, its tab row
    // and frame included.
    const QSize needed = tabs_->minimumSizeHint();
    const int tabsWidth = std::max(289, needed.width());
    const int tabsHeight = std::max(121, needed.height());
    tabs_->setGeometry(8, 8, tabsWidth, tabsHeight);
    setFixedSize(std::max(form_.Width, 8 + tabsWidth + 16), std::max(form_.Height, 8 + tabsHeight + 43));
  }

  // Runs a handler; an error that escapes it (the settings file cannot be
  // written) goes to the error box.
  void Act(void (TForm6::*handler)()) {
    RunGuarded(form_, handler);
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
  QTabWidget* tabs_ = nullptr;
  std::vector<QGroupBox*> groups_;  // one a tab
  std::vector<std::pair<QCheckBox*, bool TForm6::*>> boxes_;
  std::vector<int> tabOf_;  // the tab of each check box
  QLabel* label_ = nullptr;
  QComboBox* combo_ = nullptr;
};

}  // namespace

std::unique_ptr<QDialog> CreateForm6View(TForm6& form, QWidget* parent) {
  return std::make_unique<Form6View>(form, parent);
}
