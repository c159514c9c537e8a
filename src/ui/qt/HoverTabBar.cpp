/*
 * Tracks the tab under the mouse and washes it with a translucent highlight. Mouse moves and
 * leaving the bar update the hovered index, which repaints only when it changes.
 */
#include "ui/qt/HoverTabBar.h"

#include <QMouseEvent>
#include <QPainter>

HoverTabBar::HoverTabBar(QWidget* parent) : QTabBar(parent) {
  // Mouse tracking sends move events even with no button held.
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
}

void HoverTabBar::mouseMoveEvent(QMouseEvent* event) {
  QTabBar::mouseMoveEvent(event);
  SetHovered(tabAt(event->position().toPoint()));
}

void HoverTabBar::leaveEvent(QEvent* event) {
  QTabBar::leaveEvent(event);
  SetHovered(-1);
}

void HoverTabBar::SetHovered(int index) {
  if (index == hovered_) return;
  hovered_ = index;
  update();
}

void HoverTabBar::paintEvent(QPaintEvent* event) {
  QTabBar::paintEvent(event);
  if (hovered_ < 0 || hovered_ >= count()) return;
  // A light wash of the selection colour over the tab, its frame left
  // visible.
  QColor wash = palette().color(QPalette::Highlight);
  wash.setAlpha(60);
  QPainter painter(this);
  painter.fillRect(tabRect(hovered_).adjusted(2, 2, -2, -1), wash);
}
