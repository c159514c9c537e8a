#include "ui/qt/MapDetailsView.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "mapinfo/MapDetailsPanel.h"

MapDetailsView::MapDetailsView(QWidget* parent) : QFrame(parent) {
  setObjectName("MapDetails");
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  picture_ = new QLabel(this);
  picture_->setObjectName("MapScreenshot");
  picture_->setAlignment(Qt::AlignCenter);
  text_ = new QLabel(this);
  text_->setObjectName("MapDetailsText");
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void MapDetailsView::Render(const mapinfo::MapDetailsPanel& panel) {
  if (panel.Revision == revision_) return;
  revision_ = panel.Revision;
  const mapinfo::Image& shot = panel.Details.screenshot;
  if (panel.Showing == mapinfo::MapDetailsPanel::Show::Details && !shot.Empty()) {
    const QImage image(shot.rgba.data(), shot.width, shot.height, shot.width * 4, QImage::Format_RGBA8888);
    const int width = std::max(16, this->width() - 16);
    // Screenshots are often stored squashed (512 by 256); shown 4:3 as in the game.
    const QImage scaled = image.scaled(width, width * 3 / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture_->setPixmap(QPixmap::fromImage(scaled));
  } else {
    picture_->clear();
  }
  text_->setText(QString::fromStdString(panel.Text()));
  Layout();
}

void MapDetailsView::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Layout();
}

void MapDetailsView::Layout() {
  const int width = std::max(16, this->width() - 16);
  const int pictureHeight = picture_->pixmap().isNull() ? 0 : width * 3 / 4;
  picture_->setGeometry(8, 8, width, pictureHeight);
  const int top = pictureHeight ? 8 + pictureHeight + 8 : 8;
  text_->setGeometry(8, top, width, std::max(0, height() - top - 8));
}
