/*
 * Sets up the main window and carries its general handlers. The constructor takes the named mutex,
 * starts from default settings, adds the file-type tabs, loads the stored settings over the
 * defaults, then looks the game up and prepares the grid. Handlers run through Run or Guard, which
 * turn an escaping std::exception into a recorded failure and an error box. Every tab change ends
 * in PageControl1Change, which resets the shared grid state and then hands over to the tab's
 * refresh. The destructor stops and joins the workers the window owns.
 */
#include "ui/TForm1.h"

#include <exception>

#include "install/InstallZipThread.h"
#include "lists/GridHelpers.h"
#include "maintenance/RenameFiles.h"
#include "platform/Dialogs.h"
#include "platform/NamedMutex.h"
#include "platform/Text.h"
#include "platform/Trash.h"
#include "settings/SettingsFile.h"
#include "settings/ViewSettings.h"
#include "ui/FileTypeTabs.h"
#include "ui/LogViewThread.h"
#include "ui/ProgramInfo.h"
#include "ui/TForm11.h"
#include "ui/TForm12.h"
#include "ui/TForm13.h"
#include "ui/TForm2.h"
#include "ui/TForm3.h"
#include "ui/TForm4.h"
#include "ui/TForm5.h"
#include "ui/TForm6.h"
#include "ui/TForm7.h"

namespace {
// The narrowest window width; the grid and status bar split any extra width beyond it.
const int kMinWidth = 627;
}

TForm1::TForm1(std::string programFolder, const registry::Registry& registry, Dialogs& dialogs, GameSearch search)
    : FormBase("Form1"),
      ProgramFolder(text::IncludeTrailingDelimiter(programFolder)),
      Registry(registry),
      Dlg(dialogs),
      Search(std::move(search)) {
  Width = 627;
  Height = 496;
  PageControl1.Tabs = {"All", "List View", "Cache", "Archives", "Install Log"};
  StringGrid1.Height = 369;

  Mutex = std::make_unique<namedmutex::NamedMutex>("Corvanev1_MutexName");
  GameEnv = GameEnvironment{};
  InstallerState = RenamerState = LogViewState = 0;
  KeepInstalling = 0;
  Settings = NoFileDefaults();
  // The tab control holds exactly the five fixed tabs at this point, so no trimming happens and
  // the active tab stays on All.
  CreateFileTypeTabs(PageControl1, SettingsPath());
  // The stored settings are read over the defaults set just above, so any value the file lacks
  // keeps its default.
  LoadProgramSettings(Settings, SettingsPath());
  trash::SetUseTrash(Settings.MoveToTrash);
  MapDetailsVisible = ReadMapDetailsVisible(SettingsPath());
  Caption = StartupCaption(Settings.Game);
  if (!LocateGame(Lookup(), Dlg, Settings.Game, LocateMessage::Startup, GameEnv)) {
    // The folder offer only runs when the search allows it, and the demo-game question only comes
    // after that offer has failed or was not made.
    const bool found = Search.offerFolderChoice && OfferGameFolder();
    if (!found && Search.offerDemoGame)
      DemoGameWanted = Dlg.AskYesNo(kStartDemoGameQuestion, kDemoGameCaption, MessageIcon::None);
  }

  StringGrid1.SetColCount(4);
  StringGrid1.HeaderRowHeight = 22;
  const int widths[] = {30, 219, 200, 110};
  // Column widths by index: the check column, then map name, size and creation date.
  for (int c = 0; c < 4; ++c) StringGrid1.SetColWidth(c, widths[c]);
  SetMapHeaders();
}

TForm1::~TForm1() { FinishWork(); }

void TForm1::FinishWork() {
  // Clearing KeepInstalling first lets an install run see the stop before it is joined.
  KeepInstalling = 0;
  Worker* const work[] = {InstallRun.get(), RenameRun.get(), LogViewRun.get(), MapDetailsRun.get(),
                          RedirectFilesRun.get()};
  // All the workers are asked to stop before any is joined, so they wind down at the same time
  // rather than one after another.
  for (Worker* w : work)
    if (w) w->Stop();
  for (Worker* w : work)
    if (w) w->Join();
}

void TForm1::CreateSecondaryForms() {
  Form2 = std::make_unique<TForm2>(*this);
  Form3 = std::make_unique<TForm3>(*this);
  Form4 = std::make_unique<TForm4>(*this);
  Form5 = std::make_unique<TForm5>(*this);
  Form6 = std::make_unique<TForm6>(*this);
  Form7 = std::make_unique<TForm7>(*this);
  Form11 = std::make_unique<TForm11>(*this);
  Form12 = std::make_unique<TForm12>(*this);
  Form13 = std::make_unique<TForm13>(*this);
}

std::string TForm1::SettingsPath() const { return SettingsPathIn(ProgramFolder); }

std::string TForm1::InstallLogPath() const { return ProgramFolder + InstallLogName(Settings.Game); }

std::string TForm1::DesignatedFolderOf(const std::string& fileName) const {
  return DesignatedFolder(SettingsPath(), text::ExtractFileExt(fileName));
}

std::string TForm1::MapsFolderPath() const { return text::IncludeTrailingDelimiter(GameEnv.MapsFolder); }

std::string TForm1::ArchiveFolderPath() const { return text::IncludeTrailingDelimiter(Settings.ZipFolder); }

void TForm1::Run(void (TForm1::*handler)()) {
  // Cleared before the handler runs, so LastOutcome holds only what this handler met.
  LastOutcome.Clear();
  Guard([&] { (this->*handler)(); });
}

void TForm1::Guard(const std::function<void()>& action) {
  // Only std::exception is caught; anything else thrown passes on to the caller.
  try {
    action();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void TForm1::ReportError(const std::exception& e) {
  LastOutcome.Fail(e.what());
  Dlg.ShowError(e.what());
}

void TForm1::FormShow() {
  // Only the rename settling is guarded, so a failure there still leaves the first view refreshed
  // below.
  Guard([this] { FinishInterruptedRenames(); });
  PageControl1Change();
}

void TForm1::SelectTab(int index) {
  // An index outside the tabs is ignored and leaves the current view as it is.
  if (index < 0 || index >= PageControl1.TabCount()) return;
  PageControl1.ActiveIndex = index;
  PageControl1Change();
}

void TForm1::SetMapHeaders() {
  StringGrid1.SetCell(0, 0, "");
  StringGrid1.SetCell(1, 0, " Map Name");
  StringGrid1.SetCell(2, 0, " Map Size");
  StringGrid1.SetCell(3, 0, " Map Created");
}

void TForm1::ResetMainGrid(int count) {
  // Extra width is shared among three columns: a window 927 wide gives (927 - 627) / 3 = 100 more
  // to each.
  ResetGrid(StringGrid1, count, (Width - kMinWidth) / 3, 1, 237, VisibleRows(StringGrid1) - 1);
}

std::string TForm1::SelectedName() const { return StringGrid1.Cell(1, StringGrid1.Row); }

std::vector<std::string> TForm1::SelectedNames() const {
  std::vector<std::string> names;
  // Rows whose name cell is empty are skipped, so a selection that reaches past the last item adds
  // nothing.
  for (int row : StringGrid1.SelectedRows())
    if (!StringGrid1.Cell(1, row).empty()) names.push_back(StringGrid1.Cell(1, row));
  return names;
}

bool TForm1::ConfirmSeveral(const std::string& question) {
  return Dlg.AskYesNo(question, "Warning", MessageIcon::Warning);
}

void TForm1::SortByColumn(int column) {
  // While the panel is shown the heading click changes nothing, the stored order included.
  if (Panel1Visible) return;
  Sort = NextSort(Sort, column);
  ApplySort();
}

void TForm1::ApplySort() {
  if (!Sort.Active() || Panel1Visible) return;
  const std::vector<int> moved = SortGridRows(StringGrid1, Sort, FirstEmptyRow(StringGrid1));
  // Row 0 is the heading and is never moved; the selection follows its row only when the row index
  // falls within the mapping returned.
  if (StringGrid1.Row > 0 && StringGrid1.Row < static_cast<int>(moved.size()))
    StringGrid1.Row = moved[static_cast<size_t>(StringGrid1.Row)];
}

void TForm1::PageControl1Change() {
  // What a map needs changes as packages come and go: details read before
  // this refresh are read again when shown.
  ++refreshes_;
  detailsShown_ = {};
  SetMapHeaders();
  // The grid's menu and panel go back to the maps' defaults first, so a view that sets neither
  // leaves them in that state.
  GridPopupMenu = GridMenu::Maps;
  Panel1Visible = false;
  switch (PageControl1.ActiveIndex) {
    case kTabAll: RefreshMapView(); break;
    case kTabListView: RefreshListView(); break;
    case kTabCache: RefreshCacheView(); break;
    case kTabArchives: RefreshArchivesView(); break;
    case kTabInstallLog: BuildLogView(); break;
    // Tabs from kFirstTypeTab on are the file-type tabs and show the maps as All does.
    default: RefreshMapView(); break;
  }
  // The chosen order is applied after each refresh, so it holds across views and refreshes.
  ApplySort();
  Repaint();
}

void TForm1::FormResize() {
  if (!FitGridToWindow(StringGrid1, Width, kMinWidth, {237, 200, 110})) return;
  // The first panel grows by half the extra width: a window 826 wide gives (826 - 626) / 2 + 450 =
  // 550.
  StatusBar1.Panel0Width = (Width - 626) / 2 + 450;
}

void TForm1::Exit1Click() {
  // Set before Close, so that a handler reacting to the close can tell an Exit from other closes.
  ExitRequested = true;
  Close();
}

void TForm1::About1Click() { Dlg.ShowModal(*Form3); }

void TForm1::Help2Click() {
  const std::string address = programinfo::HelpAddress(ManualPage);
  // When no program opens the address, the message tells where the manual or the web page is
  // instead.
  if (!Dlg.OpenUrl(address)) Dlg.ShowMessage(programinfo::HelpNotOpenedText(ManualPage, address));
}

void TForm1::FileTypes1Click() { Dlg.ShowModal(*Form2); }

void TForm1::ProgramSettings1Click() { Dlg.ShowModal(*Form6); }
