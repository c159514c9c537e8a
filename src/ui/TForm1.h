#pragma once
// The main window: it owns the program's state (settings, game folders,
// busy flags) and the controls through which every view is shown, and its
// handlers are the program's commands. It holds no Qt: the windows render
// it and forward the user's actions, the tests drive it directly.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "deps/RedirectRun.h"
#include "install/InstallHost.h"
#include "lists/GridSort.h"
#include "lists/StringGrid.h"
#include "maintenance/RenameHost.h"
#include "mapinfo/MapDetailsPanel.h"
#include "mapinfo/MapDetailsThread.h"
#include "platform/Forms.h"
#include "platform/Outcome.h"
#include "settings/GameEnvironment.h"
#include "settings/GameLookup.h"
#include "settings/ProgramSettings.h"
#include "ui/Controls.h"
#include "ui/LogViewThread.h"

class Dialogs;
namespace registry {
class Registry;
}
class TForm2;
class TForm3;
class TForm4;
class TForm5;
namespace deps {
struct GameFolders;
}
class TForm6;
class TForm7;
class TForm11;
class TForm12;
class TForm13;
class InstallZipThread;
class LogViewThread;
namespace installlog {
class LogFile;
}
namespace runlock {
class RunLock;
}
namespace maintenance {
class RenameFiles;
}
namespace namedmutex {
class NamedMutex;
}

// Tab indexes of the fixed tabs.
enum TabIndex { kTabAll = 0, kTabListView = 1, kTabCache = 2, kTabArchives = 3, kTabInstallLog = 4, kFirstTypeTab = 5 };

class TForm1 : public FormBase,
               public InstallHost,
               public maintenance::RenameHost,
               public LogViewHost,
               public mapinfo::MapDetailsHost,
               public deps::RedirectHost {
 public:
  // Runs the main window's construction: mutex, defaults, type tabs,
  // settings, caption and game look-up, grid set-up.
  TForm1(std::string programFolder, const registry::Registry& registry, Dialogs& dialogs, GameSearch search = {});
  ~TForm1() override;
  // Creates Form2 ... Form11 in their order (after Form1, as at start-up).
  void CreateSecondaryForms();

  // --- services
  const std::string ProgramFolder;  // ends with a delimiter
  const registry::Registry& Registry;
  Dialogs& Dlg;
  const GameSearch Search;
  // Every place the current game is looked for (the stored folder included).
  GameLookup Lookup() const;
  std::string ManualPage;  // the local manual Help opens; empty: the web site
  std::string SettingsPath() const;
  std::string InstallLogPath() const;  // of the current game
  std::string DesignatedFolderOf(const std::string& fileName) const;
  // The Maps folder and the archive folder as the views list them: an
  // empty folder text is a lone delimiter there, so the commands act on the
  // very files the views show (never on the working folder).
  std::string MapsFolderPath() const;
  std::string ArchiveFolderPath() const;

  // --- state
  ProgramSettings Settings;
  GameEnvironment GameEnv;
  uint8_t InstallerState = 0;
  int32_t KeepInstalling = 0;
  uint8_t RenamerState = 0;
  uint8_t LogViewState = 0;
  uint8_t RedirectState = 0;  // redirect files are being made

  // --- controls
  PageControl PageControl1;
  StringGrid StringGrid1{4, 21};
  StatusBar StatusBar1;
  TreeView TreeView1;
  bool Panel1Visible = false;
  std::string Edit1, Edit2, Edit3, Edit4, Label7;  // the install log details
  GridMenu GridPopupMenu = GridMenu::Maps;
  // The selected map's details beside the grid of the map tabs; shown
  // unless the View menu hides them, a choice kept in Settings.ini.
  mapinfo::MapDetailsPanel MapDetails;
  bool MapDetailsVisible = true;

  std::unique_ptr<TForm2> Form2;
  std::unique_ptr<TForm3> Form3;
  std::unique_ptr<TForm4> Form4;
  std::unique_ptr<TForm5> Form5;
  std::unique_ptr<TForm6> Form6;
  std::unique_ptr<TForm7> Form7;
  std::unique_ptr<TForm11> Form11;
  std::unique_ptr<TForm12> Form12;  // Install Preview
  std::unique_ptr<TForm13> Form13;  // Check Maps

  // Runs a handler as the windows do: an error that escapes it is shown in
  // the application's error box and the program goes on. LastOutcome
  // starts afresh and holds what the handler (and the work it started,
  // once that has ended) asked, did and met.
  void Run(void (TForm1::*handler)());
  // The same for any action, a handler of another window included.
  void Guard(const std::function<void()>& action);
  void ReportError(const std::exception& e);
  Outcome LastOutcome;

  // Corvanev1_MutexName, from construction until the window goes.
  std::unique_ptr<namedmutex::NamedMutex> Mutex;

  // --- work started by the window, owned and joined by it
  std::unique_ptr<InstallZipThread> InstallRun;
  std::unique_ptr<maintenance::RenameFiles> RenameRun;
  std::unique_ptr<LogViewThread> LogViewRun;
  std::unique_ptr<mapinfo::MapDetailsThread> MapDetailsRun;
  std::unique_ptr<deps::RedirectRun> RedirectFilesRun;
  // Asks running work to stop at its next safe point and waits until it has
  // ended; the steps it hands over run meanwhile. Before the window goes.
  void FinishWork();

  // --- two Corvanes on one program folder
  // A command that changes the install log, the game's files or the Cache
  // holds the program folder's run lock while it does. While another
  // Corvane holds it the command waits, saying so in the status bar, with
  // the window answering (the main thread keeps pumping); Stop Installing
  // ends the wait, and the command then changes nothing. Null when the wait
  // was stopped (LastOutcome says so).
  std::unique_ptr<runlock::RunLock> HoldRunLock(const std::string& activity);
  // Set by Stop Installing; a wait that begins clears it.
  bool StopWaiting = false;
  // Told each new text a wait shows (the command line prints it).
  std::function<void(const std::string&)> OnWaiting;

  // --- window events
  void FormShow();
  void PageControl1Change();
  void FormResize();
  void SelectTab(int index);  // the user selects a tab: refreshes it

  // --- grid set-up shared by the views
  void SetMapHeaders();
  // ResetGrid with the main window's values for `count` items.
  void ResetMainGrid(int count);
  // The text of column 1 of the selected row.
  std::string SelectedName() const;
  // The names of the rows the commands act on: every selected row when
  // several are selected, else the selected row; empty names left out.
  std::vector<std::string> SelectedNames() const;
  // One question for a command on several selected rows; false on No.
  bool ConfirmSeveral(const std::string& question);
  // The order chosen by a click on a column heading; it holds for every
  // view and every refresh until the program ends.
  GridSort Sort;
  // A click on the heading of a column: sorts by it, or reverses.
  void SortByColumn(int column);
  // Puts the grid's rows in the chosen order; the selection follows its row.
  void ApplySort();

  // --- main menu
  void OpenList1Click();
  void SaveList1Click();
  void Exit1Click();
  void MapsFolder1Click();
  void CacheFolder1Click();
  void ZipedMapsFoder1Click();
  void FileTypes1Click();
  void ProgramSettings1Click();
  // Game Folder...: chooses the current game's folder and stores it; a
  // cancelled choice offers to forget the stored one.
  void GameFolder1Click();
  // Stores the folder when it holds Maps/ or System/ and looks the game up
  // again; refuses it with a message otherwise. Returns whether stored.
  bool ChooseGameFolder(const std::string& folder);
  // Forgets the stored folder and looks the game up again.
  void ClearGameFolder();
  // At start-up after the not-found message: asks whether to choose the
  // game folder now, and asks again after a refused folder. Returns whether
  // the game was found in the folder chosen.
  bool OfferGameFolder();
  // Set at start-up when the game was not found and the user would rather
  // start on the demo game (GameSearch::offerDemoGame); the program then
  // starts again on it.
  bool DemoGameWanted = false;
  void About1Click();
  void Help2Click();
  // Open Containing Folder, in every pop-up menu: the folder of what the
  // view lists (of the selected file on the Install Log tab), shown in the
  // desktop's file manager. Empty when there is none.
  std::string ContainingFolder() const;
  void OpenContainingFolder1Click();
  bool ExitRequested = false;

  // --- view menu and the map details
  void MapDetails1Click();  // shows or hides the details panel
  // Brings the details panel up to the selected row: a map tab's selected
  // map, read on the worker unless read before with the same size and date.
  void ShowSelectedMapDetails();
  // The same for a map of the Maps folder by its file name (empty: none).
  void ShowMapDetailsOf(const std::string& name);
  // Where the game looks for the packages maps need.
  deps::GameFolders DependencyFolders() const;
  void MapDetailsRead(const mapinfo::MapDetailsResult& result) override;
  // "Check Maps": every map of the current map view checked for missing
  // packages on the details worker, the results in Form13.
  void CheckMaps1Click();
  void MapChecksRead(const mapinfo::MapCheckResult& result) override;

  // --- map menu (PopupMenu1)
  void RenameMaps1Click();
  void RenameMap1Click();
  void ManuallyRenameMap1Click();
  void FindMap1Click();
  void UninstallMap1Click();
  void DeleteMap1Click();
  void ReloadMaps1Click();
  void ClearListView1Click();
  // Make Redirect Files...: the compressed files of the maps (the selected
  // rows when several are selected, else every row) and of the packages
  // they need, into a folder chosen (and remembered in [Redirect] of
  // Settings.ini), on a worker; progress in the status bar, a summary box
  // at the end.
  void MakeRedirectFiles1Click();
  void RedirectProgressed(const deps::RedirectProgress& progress) override;
  void RedirectRunEnded(const deps::RedirectSummary& summary, const std::string& folder) override;
  // Export to Server Rotation...: the view's rows as the server rotation of
  // their game type in the game's main INI (chosen by hand when it is not
  // where the game keeps it); the old file is kept as .bak.
  void ExportToServerRotation1Click();
  // Import from Server Rotation: a game type's rotation shown on the List
  // View tab, where it stays until a list file is opened or the view is
  // cleared (Save Current List keeps it as a list file).
  void ImportFromServerRotation1Click();
  std::vector<std::string> ImportedList;  // TAB lines of the imported rotation
  // Starts a renaming run over the names; refused while one runs.
  void StartRenameRun(std::vector<std::string> names);
  // Settles the renaming runs that ended before they could (killed): every
  // map under its old or its new name, and the log naming it so.
  void FinishInterruptedRenames();
  // The renaming run's side of the window.
  maintenance::RenameRunSetup RenameSetup() const override;
  bool RenameWaiting(const std::string& text) override;
  void ShowRenameProgress(int number, int total) override;
  void RenameRunEnded(const Outcome& outcome) override;

  // --- cache menu (PopupMenu2)
  void ConvertFile1Click();
  void ConvertallFiles1Click();
  void DeleteFile1Click();
  void DeleteallFiles1Click();
  void EditInfo1Click();
  void ReloadFiles2Click();
  void RemoveFilesAlreadyConverted1Click();
  void RemovePartialDownloads1Click();

  // --- archive menu (PopupMenu3)
  void InstallZip1Click();
  void InstallallZips1Click();
  void DeleteZip1Click();
  void DeleteallZips1Click();
  void StopInstalling1Click();
  void ViewZip1Click();
  void FindZip1Click();
  // What installing the selected archive would do, in the Install Preview
  // window; nothing is written.
  void PreviewInstall1Click();
  void PreviewArchives(const std::vector<std::string>& archivePaths);
  // Archives from elsewhere (dropped on the window, named on its command
  // line): copied into the archive folder, asking before a file of the same
  // name is replaced; then the Archives tab is shown and one run installs
  // them. Files that are no archive are named in a message and left alone.
  void OpenArchives(const std::vector<std::string>& paths);
  // Starts an install run over the given archive paths; refused while one
  // runs (a stop asked for is undone all the same).
  void StartInstallRun(const std::vector<std::string>& archivePaths);
  // The install run's side of the window.
  InstallRunSetup InstallSetup() const override;
  bool InstallingArchive(const std::string& archiveName, int number, int total) override;
  bool InstallWaiting(const std::string& text) override;
  void ShowInstallStatus(const std::string& text) override;
  void ShowInstallMessage(const std::string& text) override;
  void InstallProgressed(const InstallProgress& progress) override;
  void InstallRunEnded(const Outcome& outcome) override;
  // The run's figures as they come, for a renderer that shows more than
  // the status bar (the command line's progress line).
  std::function<void(const InstallProgress&)> OnInstallProgress;

  // --- tree menu (PopupMenu4) and the tree
  void Collapseall1Click();
  void Expandall1Click();
  void Sort1Click();
  // Uninstalls the archive of the selected node (or of the selected file's
  // node) as Uninstall Map uninstalls a map's record: packs without a map too.
  void UninstallArchive1Click();
  // Uninstalls a record of the log (with its receipt, when there is one);
  // returns the files that could not be deleted or put back.
  void SettleReceipts(const installlog::LogFile& log);
  // Marks the files of the Install Log tree that an uninstall puts back.
  void MarkPutBackFiles(TreeView& tree) const;
  int UninstallLogRecord(installlog::LogFile& log, const std::string& record, std::vector<std::string>& refusals,
                         std::vector<std::string>& notes);
  void TreeView1Change();

  // --- the views of the refresh dispatcher
  void RefreshMapView();  // All and game-type tabs
  void RefreshListView();
  void RefreshCacheView();
  void RefreshArchivesView();
  void BuildLogView();
  // The log tree build's steps.
  void LogViewProgressed(size_t lines) override;
  void LogViewEnded(BuiltLogTree* tree, const std::string& failure) override;
  void LogViewFileFailed(const std::string& message) override;

 private:
  // A wait's text in the status bar, and to OnWaiting when it is new.
  void ShowWaiting(const std::string& text);
  std::string shownWaiting_;
  bool mainThreadWaiting_ = false;
  struct DetailsKey {
    std::string path;
    int64_t size, mtime;
    bool operator<(const DetailsKey& o) const {
      return std::tie(path, size, mtime) < std::tie(o.path, o.size, o.mtime);
    }
  };
  // What each map read so far gave, for the rest of the run.
  std::map<DetailsKey, std::optional<mapinfo::MapDetails>> detailsCache_;
  // Requests handed to the worker, with the refresh they were made after.
  std::map<uint64_t, std::pair<DetailsKey, uint64_t>> detailsPending_;
  std::map<DetailsKey, uint64_t> detailsReadAt_;  // the refresh each cached read was made after
  uint64_t refreshes_ = 0;
  DetailsKey detailsShown_{};
  uint64_t checkRequest_ = 0;
  // Hands a request to the details worker, starting one when none runs.
  void ToDetailsWorker(const std::function<bool(mapinfo::MapDetailsThread&)>& request);
  uint64_t detailsRequest_ = 0;
};
