/*
 * Builds the map details panel by hand: a screenshot label, a word-wrapped text label, and a
 * "Needs" title over a three-column list, all placed with fixed 8-pixel margins and no Qt layout.
 * Render copies a MapDetailsPanel into these widgets, skipping all work while the panel's revision
 * is the one last shown, and then calls Layout. A resize also calls Layout, which places the
 * children for the current size and sizes the list's columns and row heights to it. The title and
 * list stay hidden unless Render finds needs rows to show.
 */
#include "ui/qt/MapDetailsView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidget>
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
  needsTitle_ = new QLabel("Needs", this);
  needsTitle_->setObjectName("MapNeedsTitle");
  needs_ = new QTreeWidget(this);
  needs_->setObjectName("MapNeeds");
  needs_->setColumnCount(3);
  needs_->setHeaderLabels({"Package", "Kind", "Status"});
  needs_->setRootIsDecorated(false);
  // The panel is narrow: a long status ("only in Cache (convertible)")
  // wraps in its column rather than hiding behind a scroll bar.
  needs_->setWordWrap(true);
  needs_->setTextElideMode(Qt::ElideNone);
  needs_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  needs_->header()->setStretchLastSection(true);
  needs_->setSelectionMode(QAbstractItemView::NoSelection);
  // Hidden until Render has rows, so that until then Layout gives the text the whole height below
  // the picture.
  needsTitle_->hide();
  needs_->hide();
}

void MapDetailsView::Render(const mapinfo::MapDetailsPanel& panel) {
  // revision_ starts at all ones, so the first panel is drawn; an unchanged panel is not redrawn.
  if (panel.Revision == revision_) return;
  revision_ = panel.Revision;
  const mapinfo::Image& shot = panel.Details.screenshot;
  if (panel.Showing == mapinfo::MapDetailsPanel::Show::Details && !shot.Empty()) {
    // The QImage reads the rgba buffer in place, four bytes a pixel; scaled() below makes the copy
    // that the pixmap keeps.
    const QImage image(shot.rgba.data(), shot.width, shot.height, shot.width * 4, QImage::Format_RGBA8888);
    // The panel width less an 8-pixel margin on each side, at least 16: at kWidth 272 this gives
    // 256, and a picture 192 high.
    const int width = std::max(16, this->width() - 16);
    // Screenshots are often stored squashed (512 by 256); shown 4:3 as in the game.
    const QImage scaled = image.scaled(width, width * 3 / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture_->setPixmap(QPixmap::fromImage(scaled));
  } else {
    picture_->clear();
  }
  // The text is set in every mode, so it also shows when there are no details.
  text_->setText(QString::fromStdString(panel.Text()));
  needs_->clear();
  const auto& rows = panel.Details.needs;
  // Outside the details mode the list is emptied and hidden even if the panel still holds rows.
  const bool anyNeeds = panel.Showing == mapinfo::MapDetailsPanel::Show::Details && !rows.empty();
  if (anyNeeds) {
    QList<QTreeWidgetItem*> items;
    for (const mapinfo::MapNeed& n : rows) {
      auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(n.package), QString::fromStdString(n.kinds),
                                                   QString::fromStdString(n.status)});
      item->setToolTip(0, QString::fromStdString(n.where));
      if (n.missing) {
        QFont bold = item->font(0);
        bold.setBold(true);
        for (int c = 0; c < 3; ++c) {
          item->setForeground(c, QColor(0xC0, 0, 0));
          item->setFont(c, bold);
        }
      }
      items.push_back(item);
    }
    // The tree owns the items from here; the clear() at the next Render deletes them.
    needs_->addTopLevelItems(items);
  }
  needsTitle_->setVisible(anyNeeds);
  needs_->setVisible(anyNeeds);
  Layout();
}

void MapDetailsView::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Layout();
}

void MapDetailsView::Layout() {
  const int width = std::max(16, this->width() - 16);
  // No pixmap gives a height of 0, and the text then starts at the top margin.
  const int pictureHeight = picture_->pixmap().isNull() ? 0 : width * 3 / 4;
  picture_->setGeometry(8, 8, width, pictureHeight);
  const int top = pictureHeight ? 8 + pictureHeight + 8 : 8;
  // isVisibleTo asks whether the list would show within this panel, so the answer holds even while
  // the panel itself is hidden.
  if (!needs_->isVisibleTo(this)) {
    text_->setGeometry(8, top, width, std::max(0, height() - top - 8));
    return;
  }
  // With the list shown, the text takes only its wrapped height, and the list fills what remains
  // below the title.
  const int textHeight = text_->heightForWidth(width);
  text_->setGeometry(8, top, width, textHeight);
  const int titleTop = top + textHeight + 8;
  const int titleHeight = needsTitle_->sizeHint().height();
  needsTitle_->setGeometry(8, titleTop, width, titleHeight);
  const int listTop = titleTop + titleHeight + 2;
  needs_->setGeometry(8, listTop, width, std::max(0, height() - listTop - 8));
  // Package and kind as wide as they need, the package at most two fifths
  // of the list (its tooltip names the file); the status the rest.
  needs_->resizeColumnToContents(0);
  needs_->resizeColumnToContents(1);
  // Example: with a viewport 240 wide the cap is 96, so a package column 150 wide shrinks to 96,
  // and one 60 wide stays 60.
  needs_->setColumnWidth(0, std::min(needs_->columnWidth(0), std::max(40, needs_->viewport()->width() * 2 / 5)));
  const int statusWidth =
      std::max(20, needs_->viewport()->width() - needs_->columnWidth(0) - needs_->columnWidth(1) - 6);
  // Each status is measured wrapped at the status width, and the height found becomes the row's
  // size hint, so long statuses get taller rows.
  for (int i = 0; i < needs_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = needs_->topLevelItem(i);
    const QFontMetrics metrics(item->font(2));
    const QRect text = metrics.boundingRect(QRect(0, 0, statusWidth, 0), Qt::TextWordWrap, item->text(2));
    item->setSizeHint(2, QSize(statusWidth, text.height() + 2));
  }
  // Makes the view read the new size hints now.
  needs_->doItemsLayout();
}
