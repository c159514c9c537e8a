#pragma once
// The main window on screen: renders TForm1's state and forwards the user's
// actions to its handlers. It decides nothing itself.
#include <QIcon>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class HoverTabBar;
class QTableView;
class QTreeView;
class QWidget;
class GridModel;
class LogTreeModel;
class MapDetailsView;
class TForm1;
struct ScreenRect;

// The usable area of each screen there is, the primary one first.
std::vector<ScreenRect> ScreensNow();

// The program's icon at the sizes it ships in (the desktop entry shows the same).
QIcon ProgramIcon();

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(TForm1& form);
  // Shows the state of the form anew.
  void Render();
  // Runs a handler of the form, then renders.
  void Act(void (TForm1::*handler)());
  // Archives from elsewhere (a drop, the command line): the form copies and
  // installs them.
  void OpenArchives(const QStringList& paths);
  // The width the details panel adds to the window while it is shown.
  int DetailsWidth() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The parts of the window, built in this order by the constructor.
  void PlaceWindow();
  void BuildTabs(QWidget* central);
  void BuildGrid(QWidget* central);
  void BuildFilter();
  void BuildLogPanel(QWidget* central);
  void BuildStatusBar();
  void BuildMenus();
  void LayoutControls();
  void LayoutPanel(const QSize& size);
  void RenderTree();
  void RenderFilterCount();
  void BuildKeys();
  void RunKey(int command);
  void PullSelection();
  void PushSelection();

  TForm1& form_;
  bool shown_ = false;
  QWidget* tabArea_ = nullptr;
  HoverTabBar* tabs_ = nullptr;
  QTableView* grid_ = nullptr;
  GridModel* model_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QLabel* filterCount_ = nullptr;
  QWidget* panel_ = nullptr;
  QTreeView* tree_ = nullptr;
  LogTreeModel* treeModel_ = nullptr;
  QLabel* labels_[4] = {};
  QLineEdit* edits_[4] = {};
  QGroupBox* info_ = nullptr;
  QLabel* installedLabel_ = nullptr;
  QLabel* installed_ = nullptr;
  QLabel* status_[2] = {};
  QProgressBar* progress_ = nullptr;
  QMenu* popups_[4] = {};
  MapDetailsView* details_ = nullptr;
  bool detailsShown_ = false;
  std::vector<std::pair<QAction*, const bool TForm1::*>> checkedActions_;
  uint64_t markRevision_ = ~0ULL;
  bool rendering_ = false;
  // The selection last taken from the grid view or shown in it; the view is
  // set anew only when the form's differs or the model was reset.
  int syncedRow_ = -1;
  std::vector<int> syncedSelection_;
  bool selectionStale_ = true;
  // The layout read at the start: placed there instead of centred.
  bool placed_ = false;
  // Column widths the user dragged (0: as the view sizes it); they hold
  // through refreshes until the window is resized.
  std::vector<int> dragged_;
  void SaveLayout();
};
