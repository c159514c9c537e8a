#include "ui/qt/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <iostream>

#include "archives/ArchiveExtensions.h"
#include "lists/GridFilter.h"
#include "lists/GridHelpers.h"
#include "log/InstalledArchives.h"
#include "settings/WindowLayout.h"
#include "ui/KeyCommands.h"
#include "ui/Menus.h"
#include "ui/TForm1.h"
#include "ui/qt/GridModel.h"
#include "ui/qt/HoverTabBar.h"
#include "ui/qt/LogTreeModel.h"
#include "ui/qt/MapDetailsView.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The local files a drag carries.
QStringList LocalFiles(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}

// The window's first size, which is also its smallest.
const int kDesignWidth = 627;
const int kDesignHeight = 496;

void AddItems(QMenu* menu, const std::vector<MenuItem>& items, MainWindow* window,
              std::vector<std::pair<QAction*, const bool TForm1::*>>& checked) {
  for (const auto& item : items) {
    if (!item.handler) {
      menu->addSeparator();
      continue;
    }
    auto handler = item.handler;
    QAction* action = menu->addAction(QString::fromUtf8(item.caption));
    QObject::connect(action, &QAction::triggered, window, [window, handler] { window->Act(handler); });
    if (item.checked) {
      action->setCheckable(true);
      checked.emplace_back(action, item.checked);
    }
  }
}

}  // namespace

std::vector<ScreenRect> ScreensNow() {
  std::vector<ScreenRect> screens;
  QList<QScreen*> all = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) {
    all.removeAll(primary);
    all.prepend(primary);
  }
  for (QScreen* screen : all) {
    const QRect r = screen->availableGeometry();
    screens.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  return screens;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {48, 128, 256}) icon.addFile(QString(":/corvane/icons/corvane-%1.png").arg(size), QSize(size, size));
  return icon;
}

MainWindow::MainWindow(TForm1& form) : form_(form) {
  PlaceWindow();
  auto* central = new QWidget(this);
  setCentralWidget(central);
  BuildTabs(central);
  BuildGrid(central);
  BuildFilter();
  details_ = new MapDetailsView(central);
  BuildLogPanel(central);
  BuildStatusBar();
  BuildMenus();
  // The filter sits in the menu bar's corner, above the grid, so the
  // designed places of the controls stay as they are. No taller than the
  // menus: the menu bar, and so every control below it, keeps its height.
  filter_->setFixedHeight(std::max(16, menuBar()->sizeHint().height() - 2));
  menuBar()->setCornerWidget(filter_, Qt::TopRightCorner);
  BuildKeys();
  LayoutControls();
  Render();
}

// The designed size, or the size and place the last run left.
void MainWindow::PlaceWindow() {
  setWindowIcon(ProgramIcon());
  setAcceptDrops(true);
  detailsShown_ = form_.MapDetailsVisible;
  setMinimumSize(kDesignWidth + DetailsWidth(), kDesignHeight);
  resize(form_.Width + DetailsWidth(), form_.Height);
  const WindowLayout layout = ReadWindowLayout(form_.ProgramFolder, kDesignWidth + DetailsWidth(), kDesignHeight);
  if (layout.stored) {
    const ScreenRect place = PlaceOnScreens({layout.left, layout.top, layout.width, layout.height}, ScreensNow());
    resize(place.width, place.height);
    // Placed before the window exists, so the point is taken as the corner
    // of its frame; moved once shown, it would place the inside there and
    // the window would climb by its title bar at every start.
    move(place.left, place.top);
    placed_ = true;
    if (layout.tab < form_.PageControl1.TabCount()) form_.PageControl1.ActiveIndex = layout.tab;
    dragged_ = layout.columnWidths;
  }
}

// The tab row: a tab the user selects refreshes its view.
void MainWindow::BuildTabs(QWidget* central) {
  tabArea_ = new QWidget(central);
  tabs_ = new HoverTabBar(tabArea_);
  tabs_->setObjectName("PageControl1");
  tabs_->setExpanding(false);
  tabs_->setDrawBase(true);
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (rendering_ || index < 0) return;
    form_.PageControl1.ActiveIndex = index;
    Act(&TForm1::PageControl1Change);
  });
}

// The one grid of every list view, its header, selection and pop-up menus.
void MainWindow::BuildGrid(QWidget* central) {
  grid_ = CreateGridView(form_.StringGrid1, central, model_);
  grid_->setObjectName("StringGrid1");
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->horizontalHeader()->setSectionsClickable(true);
  QObject::connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (rendering_ || section < 0) return;
    if (static_cast<int>(dragged_.size()) <= section) dragged_.resize(static_cast<size_t>(section) + 1);
    dragged_[static_cast<size_t>(section)] = size;
  });
  QObject::connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (rendering_) return;
    form_.Guard([this, section] { form_.SortByColumn(section); });
    form_.ShowSelectedMapDetails();
    Render();
  });
  // Shift- and Ctrl-click and Shift+arrows select several rows; the grid
  // keeps them, so the commands act on every one.
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QObject::connect(model_, &QAbstractItemModel::modelReset, this, [this] { selectionStale_ = true; });
  QObject::connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this](const QModelIndex& current) {
                     if (rendering_ || !current.isValid() || model_->GridRow(current.row()) < 1) return;
                     PullSelection();
                     form_.ShowSelectedMapDetails();
                     Render();
                   });
  QObject::connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (rendering_) return;
    const int before = form_.StringGrid1.Row;
    PullSelection();
    if (form_.StringGrid1.Row == before) return;
    form_.ShowSelectedMapDetails();
    Render();
  });
  QObject::connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QModelIndex index = grid_->indexAt(pos);
    const int row = index.isValid() ? model_->GridRow(index.row()) : -1;
    const std::vector<int> selected = form_.StringGrid1.SelectedRows();
    // A click inside the selection keeps it; elsewhere it selects that row.
    if (row > 0 && std::find(selected.begin(), selected.end(), row) == selected.end()) {
      form_.StringGrid1.Row = row;
      form_.StringGrid1.ClearSelection();
      form_.ShowSelectedMapDetails();
      Render();
    }
    int which = static_cast<int>(form_.GridPopupMenu);
    popups_[which]->exec(grid_->viewport()->mapToGlobal(pos));
  });
}

// The filter of the grid's rows and its count.
void MainWindow::BuildFilter() {
  filter_ = new QLineEdit(this);
  filter_->setObjectName("GridFilter");
  filter_->setPlaceholderText("Filter");
  filter_->setClearButtonEnabled(true);
  filter_->setFixedWidth(200);
  filterCount_ = new QLabel(filter_);
  filterCount_->setObjectName("GridFilterCount");
  filterCount_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QObject::connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    model_->SetFilter(text.toStdString());
    StringGrid& g = form_.StringGrid1;
    // A row the filter hides is no longer one the commands act on.
    if (model_->ViewRow(g.Row) < 0 && model_->MatchCount() > 0) {
      g.Row = model_->GridRow(0);
      form_.ShowSelectedMapDetails();
    }
    std::vector<int> shown;
    for (int row : g.Selection())
      if (model_->ViewRow(row) >= 0) shown.push_back(row);
    g.Select(std::move(shown));
    rendering_ = true;
    PushSelection();
    rendering_ = false;
    RenderFilterCount();
  });
}

// The Install Log tab's panel: the tree and the selected file's details.
void MainWindow::BuildLogPanel(QWidget* central) {
  // The panel was drawn for a small dialog font; the desktop's larger
  // default would not fit its fields.
  QFont compact = grid_->font();
  compact.setPixelSize(kGridFontPixels);
  panel_ = new QWidget(central);
  panel_->setObjectName("Panel1");
  panel_->setAutoFillBackground(true);
  panel_->setFont(compact);
  tree_ = new QTreeView(panel_);
  tree_->setObjectName("TreeView1");
  treeModel_ = new LogTreeModel(form_.TreeView1, tree_);
  tree_->setModel(treeModel_);
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);  // one font, one height: no row is measured
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  tree_->setGeometry(8, 8, 441, 353);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(tree_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& pos) { popups_[3]->exec(tree_->viewport()->mapToGlobal(pos)); });
  QObject::connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this](const QModelIndex& current) {
                     if (rendering_) return;
                     form_.TreeView1.Selected = treeModel_->Path(current);
                     Act(&TForm1::TreeView1Change);
                   });
  auto trackExpanded = [this](const QModelIndex& index, bool expanded) {
    if (rendering_ || index.parent().isValid() || !treeModel_->Node(index)) return;
    form_.TreeView1.Items[static_cast<size_t>(index.row())].Expanded = expanded;
  };
  QObject::connect(tree_, &QTreeView::expanded, this, [=](const QModelIndex& i) { trackExpanded(i, true); });
  QObject::connect(tree_, &QTreeView::collapsed, this, [=](const QModelIndex& i) { trackExpanded(i, false); });

  const char* labels[4] = {"Current Folder", "File Date:", "Current File Date:", "File Size :"};
  for (int i = 0; i < 4; ++i) {
    labels_[i] = new QLabel(labels[i], panel_);
    edits_[i] = new QLineEdit(panel_);
    edits_[i]->setObjectName(QString("Edit%1").arg(i + 1));
    edits_[i]->setReadOnly(true);
  }
  info_ = new QGroupBox("  Selected File Info  ", panel_);
  installedLabel_ = new QLabel("Installed :", info_);
  installedLabel_->setToolTip("Curent File Installed?");
  installed_ = new QLabel(info_);
  installed_->setObjectName("Label7");
}

// The two panels of the status bar and the install run's bar.
void MainWindow::BuildStatusBar() {
  for (int i = 0; i < 2; ++i) {
    status_[i] = new QLabel(this);
    status_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    status_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  }
  statusBar()->addWidget(status_[0]);
  statusBar()->addWidget(status_[1], 1);
  // The install run's bar stands at the right end, so the two panels keep
  // their places.
  progress_ = new QProgressBar(this);
  progress_->setObjectName("InstallProgress");
  progress_->setMinimumWidth(260);
  progress_->setMaximumHeight(std::max(16, status_[0]->sizeHint().height()));
  progress_->setVisible(false);
  statusBar()->addPermanentWidget(progress_);
}

// The keys of the window, and those that act on the grid's row only while
// the grid has the focus (the filter field keeps its own Del and Enter).
void MainWindow::BuildKeys() {
  grid_->setTabKeyNavigation(false);  // Tab leaves the grid
  struct Binding {
    QKeySequence keys;
    KeyPress press;
    bool gridOnly;
  };
  const Binding bindings[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), {Key::Tab, true, false}, false},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), {Key::Backtab, true, true}, false},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), {Key::Tab, true, true}, false},
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown), {Key::PageDown, true, false}, false},
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), {Key::PageUp, true, false}, false},
      {QKeySequence(Qt::Key_F5), {Key::F5, false, false}, false},
      {QKeySequence(Qt::CTRL | Qt::Key_F), {Key::F, true, false}, false},
      {QKeySequence(Qt::Key_Delete), {Key::Delete, false, false}, true},
      {QKeySequence(Qt::Key_Return), {Key::Enter, false, false}, true},
      {QKeySequence(Qt::Key_Enter), {Key::Enter, false, false}, true},
      {QKeySequence(Qt::SHIFT | Qt::Key_F10), {Key::F10, false, true}, true},
      {QKeySequence(Qt::Key_Menu), {Key::Menu, false, false}, true},
  };
  for (const Binding& b : bindings) {
    auto* shortcut = new QShortcut(b.keys, b.gridOnly ? static_cast<QWidget*>(grid_) : this);
    shortcut->setContext(b.gridOnly ? Qt::WidgetShortcut : Qt::WindowShortcut);
    const int command = static_cast<int>(KeyCommandFor(b.press));
    QObject::connect(shortcut, &QShortcut::activated, this, [this, command] { RunKey(command); });
  }
}

void MainWindow::RunKey(int which) {
  const auto command = static_cast<KeyCommand>(which);
  if (command == KeyCommand::NextTab || command == KeyCommand::PreviousTab) {
    const int tab = TabAfterKey(form_, command);
    form_.LastOutcome.Clear();
    form_.Guard([this, tab] { form_.SelectTab(tab); });
    form_.ShowSelectedMapDetails();
    Render();
    return;
  }
  if (command == KeyCommand::PopupMenu) {
    QWidget* on = form_.Panel1Visible ? static_cast<QWidget*>(tree_) : grid_;
    QMenu* menu = form_.Panel1Visible ? popups_[3] : popups_[static_cast<int>(form_.GridPopupMenu)];
    QPoint at(4, 4);
    if (!form_.Panel1Visible) {
      const QModelIndex current = grid_->currentIndex();
      if (current.isValid()) at = grid_->visualRect(current).bottomLeft();
      on = grid_->viewport();
    }
    menu->popup(on->mapToGlobal(at));
    return;
  }
  // Nothing shown (the filter hides every row): no row to act on.
  if (command != KeyCommand::Refresh && command != KeyCommand::Search && !form_.Panel1Visible &&
      model_->ViewRow(form_.StringGrid1.Row) < 0)
    return;
  if (FormHandler handler = ViewHandlerFor(form_, command)) Act(handler);
}

void MainWindow::BuildMenus() {
  for (const auto& def : MainMenu()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(def.caption));
    AddItems(menu, def.items, this, checkedActions_);
  }
  const std::vector<MenuItem>* tables[4] = {&PopupMenu1(), &PopupMenu2(), &PopupMenu3(), &PopupMenu4()};
  for (int i = 0; i < 4; ++i) {
    popups_[i] = new QMenu(this);
    AddItems(popups_[i], *tables[i], this, checkedActions_);
  }
}

void MainWindow::Act(void (TForm1::*handler)()) {
  form_.Run(handler);
  if (form_.ExitRequested) {
    close();
    return;
  }
  form_.ShowSelectedMapDetails();
  Render();
}

int MainWindow::DetailsWidth() const { return detailsShown_ ? MapDetailsView::kWidth : 0; }

// Every control is anchored to the four edges of the window: at the
// window's first and smallest size (627 by 496) each has its designed place
// and size, and it grows by as much as the window does.
//
// The map details panel stands to the right of that designed area, so the
// grid and its columns keep their arithmetic whether it is shown or not.
void MainWindow::LayoutControls() {
  const int dw = width() - DetailsWidth() - kDesignWidth, dh = height() - kDesignHeight;
  tabArea_->setGeometry(8, 8, 604 + dw, 409 + dh);
  const int tabHeight = tabs_->sizeHint().height();
  tabs_->setGeometry(0, 0, tabArea_->width(), tabHeight);
  // A tab row taller than designed (a large desktop font) pushes the grid
  // down rather than under the tabs.
  const int gridTop = std::max(40, 8 + tabHeight + 2);
  const QRect gridRect(16, gridTop, 585 + dw, 369 + dh - (gridTop - 40));
  grid_->setGeometry(gridRect);
  panel_->setGeometry(gridRect);
  LayoutPanel(gridRect.size());
  details_->setGeometry(8 + 604 + dw + 4, gridTop, MapDetailsView::kWidth - 12, gridRect.height());
  details_->setVisible(detailsShown_);
  form_.Width = width() - DetailsWidth();
  form_.StringGrid1.Height = gridRect.height();
}

// The log panel: the tree, and on its right a column of captioned fields,
// 120 pixels wide as designed, wider when a caption needs it.
void MainWindow::LayoutPanel(const QSize& size) {
  int side = 120;
  for (QLabel* label : labels_) side = std::max(side, label->sizeHint().width());
  const QSize installedHint = installedLabel_->sizeHint();
  side = std::max(side, 8 + installedHint.width() + 4 + 30 + 4);
  tree_->setGeometry(8, 8, std::max(100, size.width() - side - 24), size.height() - 16);
  const int x = tree_->geometry().right() + 8;
  int y = 8;
  for (int i = 0; i < 4; ++i) {
    const int labelHeight = std::max(16, labels_[i]->sizeHint().height());
    labels_[i]->setGeometry(x, y, side, labelHeight);
    const int editHeight = std::max(21, edits_[i]->sizeHint().height());
    edits_[i]->setGeometry(x, y + labelHeight, side, editHeight);
    y += std::max(44, labelHeight + editHeight + 7);
  }
  const int top = std::max(20, info_->fontMetrics().height() + 4);
  const int labelHeight = std::max(16, installedHint.height());
  info_->setGeometry(x, y, side, top + labelHeight + 12);
  installedLabel_->setGeometry(8, top, installedHint.width(), labelHeight);
  installed_->setGeometry(8 + installedHint.width() + 4, top, side - installedHint.width() - 16, labelHeight);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (shown_ && event->oldSize().isValid() && event->oldSize() != event->size()) dragged_.clear();
  LayoutControls();
  form_.FormResize();
  Render();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (placed_) {
    // Placed before it was shown.
  } else if (QScreen* s = screen()) {  // centred on the desktop, frame included
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
  LayoutControls();
  form_.FormResize();
  Act(&TForm1::FormShow);
}

void MainWindow::SaveLayout() {
  WindowLayout layout;
  layout.stored = true;
  const QRect frame = frameGeometry();
  const QRect inside = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
  layout.left = frame.x();
  layout.top = frame.y();
  layout.width = inside.width();
  layout.height = inside.height();
  layout.tab = form_.PageControl1.ActiveIndex;
  for (size_t c = 0; c < dragged_.size(); ++c) layout.columnWidths.push_back(dragged_[c] > 0 ? dragged_[c] : 0);
  while (!layout.columnWidths.empty() && layout.columnWidths.back() == 0) layout.columnWidths.pop_back();
  // The layout is a convenience: a folder that cannot be written does not
  // hold up the end of the run with a message box.
  try {
    WriteWindowLayout(form_.ProgramFolder, layout);
  } catch (const std::exception& e) {
    std::cerr << "corvane: " << e.what() << "\n";
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  SaveLayout();
  event->accept();
  QApplication::quit();
}

// A drag is welcome when it carries at least one archive; the drop hands
// every file on, so that the others are named as left alone.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  for (const QString& path : LocalFiles(event->mimeData())) {
    if (archives::HasArchiveExtension(path.toStdString())) {
      event->acceptProposedAction();
      return;
    }
  }
  event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList paths = LocalFiles(event->mimeData());
  if (paths.isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  OpenArchives(paths);
}

void MainWindow::OpenArchives(const QStringList& paths) {
  std::vector<std::string> list;
  for (const QString& path : paths) list.push_back(path.toStdString());
  form_.LastOutcome.Clear();
  form_.Guard([&] { form_.OpenArchives(list); });
  form_.ShowSelectedMapDetails();
  Render();
}

void MainWindow::RenderTree() {
  if (!treeModel_->Stale()) return;
  tree_->setUpdatesEnabled(false);
  treeModel_->Reset();
  // Expansion is set once the rows stand in the view (it has no effect
  // before); only archives have rows under them. Right after the reset the
  // view lays itself out later, so each expansion is only noted.
  const std::vector<TreeNode>& archives = form_.TreeView1.Items;
  for (size_t i = 0; i < archives.size(); ++i)
    if (archives[i].Expanded) tree_->setExpanded(treeModel_->index(static_cast<int>(i), 0), true);
  // The selected node stays selected where it went (a sort moves it), but
  // the view neither scrolls to it nor opens its archive to show it: the
  // expansion is the form's.
  const QModelIndex selected = treeModel_->IndexOf(form_.TreeView1.Selected);
  if (selected.isValid()) {
    tree_->setAutoScroll(false);
    tree_->selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect);
    tree_->setAutoScroll(true);
  }
  tree_->setUpdatesEnabled(true);
}

// How many rows match, inside the field at its right end.
void MainWindow::RenderFilterCount() {
  const QString text = Q(FilterCountText(model_->Filter(), model_->MatchCount(), model_->DataRowCount()));
  filterCount_->setText(text);
  const int width = text.isEmpty() ? 0 : filterCount_->fontMetrics().horizontalAdvance(text) + 8;
  filter_->setTextMargins(0, 0, width, 0);
  const int clear = filter_->text().isEmpty() ? 0 : filter_->height();  // the clear button's room
  filterCount_->setGeometry(filter_->width() - width - clear, 0, width, filter_->height());
  filterCount_->setVisible(!text.isEmpty());
}

// The grid's selection as the user made it: the highlighted rows are the
// selection, and Row the current row, or the one row highlighted (a Ctrl-click
// that takes a row out of two leaves the other one to act on).
void MainWindow::PullSelection() {
  StringGrid& g = form_.StringGrid1;
  const QModelIndex current = grid_->selectionModel()->currentIndex();
  const int row = current.isValid() ? model_->GridRow(current.row()) : -1;
  if (row >= 1) g.Row = row;
  std::vector<int> rows;
  for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) rows.push_back(model_->GridRow(index.row()));
  g.Select(std::move(rows));
  if (g.Selection().size() == 1) g.Row = g.Selection().front();
  syncedRow_ = g.Row;
  syncedSelection_ = g.Selection();
}

// Shows the selection the form holds (after a refresh, a sort, a filter),
// in runs of adjacent rows so a long selection costs little.
void MainWindow::PushSelection() {
  const StringGrid& g = form_.StringGrid1;
  QItemSelection selection;
  const int lastColumn = std::max(0, model_->columnCount() - 1);
  int first = -1, previous = -2;
  auto close = [&] {
    if (first >= 0) selection.select(model_->index(first, 0), model_->index(previous, lastColumn));
  };
  for (int row : g.SelectedRows()) {
    const int view = row >= 1 && row < g.RowCount() ? model_->ViewRow(row) : -1;
    if (view < 0) continue;
    if (view != previous + 1) {
      close();
      first = view;
    }
    previous = view;
  }
  close();
  grid_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const int current = g.Row >= 1 && g.Row < g.RowCount() ? model_->ViewRow(g.Row) : -1;
  if (current >= 0) {
    const int column = std::max(0, grid_->currentIndex().column());
    grid_->selectionModel()->setCurrentIndex(model_->index(current, column), QItemSelectionModel::NoUpdate);
  }
  syncedRow_ = g.Row;
  syncedSelection_ = g.Selection();
  selectionStale_ = false;
}

void MainWindow::Render() {
  rendering_ = true;
  if (detailsShown_ != form_.MapDetailsVisible) {
    // The window grows or shrinks by the panel; the designed area stays.
    const int before = DetailsWidth();
    detailsShown_ = form_.MapDetailsVisible;
    setMinimumSize(kDesignWidth + DetailsWidth(), kDesignHeight);
    resize(width() - before + DetailsWidth(), height());
    LayoutControls();
  }
  for (const auto& [action, state] : checkedActions_) action->setChecked(form_.*state);
  details_->Render(form_.MapDetails);
  setWindowTitle(Q(form_.Caption));

  const auto& captions = form_.PageControl1.Tabs;
  bool same = tabs_->count() == static_cast<int>(captions.size());
  for (int i = 0; same && i < tabs_->count(); ++i) same = tabs_->tabText(i) == Q(captions[static_cast<size_t>(i)]);
  if (!same) {
    while (tabs_->count() > 0) tabs_->removeTab(tabs_->count() - 1);
    for (const auto& caption : captions) tabs_->addTab(Q(caption));
  }
  tabs_->setCurrentIndex(form_.PageControl1.ActiveIndex);

  const StringGrid& g = form_.StringGrid1;
  if (g.Revision() != markRevision_) {  // archives with an install record show bold
    markRevision_ = g.Revision();
    const bool archives = form_.PageControl1.ActiveIndex == kTabArchives && !form_.Panel1Visible;
    model_->SetMarkedRows(archives ? InstalledArchiveRows(g, form_.InstallLogPath(), FirstEmptyRow(g))
                                   : std::vector<int>{});
  }
  model_->Sync();
  for (int c = 0; c < g.ColCount(); ++c) {
    const auto at = static_cast<size_t>(c);
    grid_->setColumnWidth(c, at < dragged_.size() && dragged_[at] > 0 ? dragged_[at] : g.ColWidth(c));
  }
  FitGridFont(grid_, g, kGridFontPixels, {3});
  grid_->horizontalHeader()->setFixedHeight(g.HeaderRowHeight);
  grid_->horizontalHeader()->setSortIndicatorShown(form_.Sort.Active());
  if (form_.Sort.Active())
    grid_->horizontalHeader()->setSortIndicator(form_.Sort.column,
                                                form_.Sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  if (selectionStale_ || g.Row != syncedRow_ || g.Selection() != syncedSelection_) PushSelection();
  RenderFilterCount();

  panel_->setVisible(form_.Panel1Visible);
  grid_->setVisible(!form_.Panel1Visible);
  RenderTree();
  const std::string* fields[4] = {&form_.Edit1, &form_.Edit2, &form_.Edit3, &form_.Edit4};
  for (int i = 0; i < 4; ++i) edits_[i]->setText(Q(*fields[i]));
  installed_->setText(Q(form_.Label7));

  status_[0]->setText(Q(form_.StatusBar1.Panels[0]));
  status_[0]->setFixedWidth(form_.StatusBar1.Panel0Width);
  status_[1]->setText(Q(form_.StatusBar1.Panels[1]));
  const StatusProgress& bar = form_.StatusBar1.Progress;
  if (bar.Visible) {
    progress_->setRange(0, std::max(1, bar.Maximum));
    progress_->setValue(bar.Maximum > 0 ? bar.Position : 1);
    progress_->setFormat(Q(bar.Text).replace('%', "%%"));
  }
  progress_->setVisible(bar.Visible);
  rendering_ = false;
}
