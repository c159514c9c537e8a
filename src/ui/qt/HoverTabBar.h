#pragma once
// The tab row: a tab lights up while the mouse is over it, whatever the
// style draws by itself.
#include <QTabBar>

class HoverTabBar : public QTabBar {
 public:
  explicit HoverTabBar(QWidget* parent);
  // The tab under the mouse, or -1.
  int HoveredTab() const { return hovered_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void SetHovered(int index);
  int hovered_ = -1;
};
