#pragma once
// A map's details on screen: its screenshot scaled to fit, and under it the
// title, author, players, file name and GUID (or "No details"), and the
// "Needs" list: each package the map needs, its kinds and whether the game
// finds it, missing ones first and marked.
#include <QFrame>
#include <cstdint>

namespace mapinfo {
struct MapDetailsPanel;
}
class QLabel;
class QTreeWidget;

class MapDetailsView : public QFrame {
 public:
  // The width the panel takes beside the grid: a 256-pixel screenshot and
  // its margins.
  static constexpr int kWidth = 272;

  explicit MapDetailsView(QWidget* parent);
  void Render(const mapinfo::MapDetailsPanel& panel);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Layout();
  QLabel* picture_;
  QLabel* text_;
  QLabel* needsTitle_;
  QTreeWidget* needs_;
  uint64_t revision_ = ~0ULL;
};
