/*
 * Carries one command's run: the console dialogs, the main-thread task queue, the Wine registry
 * and a single TForm1. The form is created on the first call to Form(), which applies the
 * command-line overrides. Commands pick a tab with ShowTab and a row with the Select methods. A
 * handler is run through RunHandler, which runs it, waits for the workers, prints the status texts
 * and turns the outcome into an exit status. Grids and texts are printed through EscapeCell and
 * EscapeText, so every printed name has its control characters escaped.
 */
#include "cli/Session.h"

#include "cli/Commands.h"

#include <signal.h>

#include <csignal>
#include <filesystem>
#include <iostream>

#include "lists/GridHelpers.h"
#include "platform/RunLock.h"
#include "platform/Text.h"
#include "settings/GameEnvironment.h"
#include "settings/GameLookup.h"
#include "ui/TForm1.h"

namespace cli {

namespace {

// Ctrl-C while waiting for another Corvane stops the wait: the command then
// ends having changed nothing. At any other moment it ends the process as
// it always did.
extern "C" void OnInterrupt(int signal) {
  // While the run lock waits, the interrupt only stops the wait. Otherwise the default action is
  // restored and the signal raised again, so the process ends as an unhandled Ctrl-C would.
  if (runlock::Waiting()) {
    runlock::StopWaiting();
    return;
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

Session::Session(Options options) : options_(std::move(options)) {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Installed before the form exists, so an interrupt during any later wait reaches the run lock.
  sigaction(SIGINT, &action, nullptr);
  mainthread::MarkMainThread();
  // Worker steps meant for the main thread are queued here and run when the session pumps or waits
  // on the queue.
  mainthread::SetDispatcher(&queue_);
  dialogs_.AssumeYes = options_.yes;
  if (options_.registryFile.empty())
    registry_ = std::make_unique<registry::WineRegistry>(options_.winePrefix);
  else
    registry_ = std::make_unique<registry::WineRegistry>(options_.winePrefix, options_.registryFile);
}

Session::~Session() {
  // The workers are finished before the form is destroyed, and the dispatcher is cleared last, so
  // no queued step runs on a form that is gone.
  WaitForWorkers();
  form_.reset();
  mainthread::SetDispatcher(nullptr);
}

TForm1& Session::Form() {
  if (form_) return *form_;
  // Messages counted from here on tell whether start-up reported anything. Messages swallowed
  // while Quiet is set are not counted.
  const int shownBefore = dialogs_.MessagesShown + dialogs_.ErrorsShown;
  // With --game the stored game's look-up is not this run's business.
  dialogs_.Quiet = options_.game.has_value();
  GameSearch search;
  search.places = SearchPlaces::FromEnvironment();
  search.oneRunFolder = options_.gameFolder;
  search.registryPrefix = text::IncludeTrailingDelimiter(options_.winePrefix);
  form_ = std::make_unique<TForm1>(options_.home, *registry_, dialogs_, search);
  // Quiet lasts only through construction. The --game look-up below is shown and counted.
  dialogs_.Quiet = false;
  form_->OnWaiting = [](const std::string& text) { std::cerr << text << std::endl; };
  form_->CreateSecondaryForms();
  if (options_.game) {
    form_->Settings.Game = *options_.game;
    form_->Caption = StartupCaption(*options_.game);
    LocateGame(form_->Lookup(), dialogs_, *options_.game, LocateMessage::Startup, form_->GameEnv);
  }
  // The folder overrides come after the game look-up, so they win over the folders it found.
  if (options_.maps) form_->GameEnv.MapsFolder = text::IncludeTrailingDelimiter(*options_.maps);
  if (options_.cache) form_->GameEnv.CacheFolder = text::IncludeTrailingDelimiter(*options_.cache);
  if (options_.archives) form_->Settings.ZipFolder = text::IncludeTrailingDelimiter(*options_.archives);
  // Every command starts as the program does: a renaming run that was
  // killed is settled first.
  form_->Guard([this] { form_->FinishInterruptedRenames(); });
  // ViewOutcome turns any start-up message or error into exit status 1.
  startupReported_ = dialogs_.MessagesShown + dialogs_.ErrorsShown > shownBefore;
  // A tall grid: the command line has no screen to fill, and the grid
  // arithmetic then never adds empty rows below the listed ones.
  form_->StringGrid1.Height = 9 + 18 * 2;
  return *form_;
}

void Session::WaitForWorkers() { queue_.WaitForWorkers(std::chrono::hours(24)); }

void Session::ShowTab(int index) {
  TForm1& form = Form();
  form.PageControl1.ActiveIndex = index;
  form.Run(&TForm1::PageControl1Change);
  // Waiting lets the tab's worker finish filling the grid before rows are read or selected.
  WaitForWorkers();
}

int Session::TypeTab(const std::string& type) {
  const auto& tabs = Form().PageControl1.Tabs;
  // Only the tabs from kFirstTypeTab on are type tabs. The names match in any case, and the first
  // match wins.
  for (size_t i = kFirstTypeTab; i < tabs.size(); ++i)
    if (text::SameText(tabs[i], type)) return static_cast<int>(i);
  throw UsageError("no game type " + type + " in Settings.ini (see: corvane-cli types)");
}

int Session::FindRow(const std::string& name) {
  const StringGrid& grid = Form().StringGrid1;
  const int end = FirstEmptyRow(grid);
  // Row 0 is the header. The search runs on column 1 up to the first empty row, gives the first
  // match in any case, and returns -1 when the name is absent.
  for (int r = 1; r < end; ++r)
    if (text::SameText(grid.Cell(1, r), name)) return r;
  return -1;
}

void Session::SelectRow(const std::string& name, const std::string& what) {
  const int row = FindRow(name);
  if (row < 0) throw UsageError("no " + what + " named " + name);
  Form().StringGrid1.Row = row;
}

std::string Session::MapName(const std::string& name, const std::function<bool(const std::string&)>& exists) {
  if (exists(name)) return name;
  const std::string extension = MapExtension(Form().Settings.Game);
  // The game's map extension is tried only for a name without one. For example, "DM-Foo" becomes
  // "DM-Foo" plus the extension if that exists. Otherwise the name comes back unchanged, so errors
  // name what was typed.
  if (text::ExtractFileExt(name).empty() && exists(name + extension)) return name + extension;
  return name;
}

void Session::SelectListedMap(const std::string& name) {
  // The grid itself is the existence test, so the name is matched against the listed rows.
  SelectRow(MapName(name, [this](const std::string& n) { return FindRow(n) >= 0; }), "map");
}

void Session::SelectMap(const std::string& name, int tab) {
  ShowTab(tab);
  SelectListedMap(name);
}

std::vector<std::string> Session::ListedNames() {
  std::vector<std::string> names;
  const StringGrid& grid = Form().StringGrid1;
  ReadGridColumn(grid, FirstEmptyRow(grid) - 1, 1, names);
  return names;
}

void Session::PrintGrid() { PrintRows(Form().StringGrid1, 3); }

void Session::PrintStatus() {
  TForm1& form = Form();
  std::cerr << EscapeText(form.StatusBar1.Panels[0]) << "\n" << EscapeText(form.StatusBar1.Panels[1]) << "\n";
}

// 0 when the last handler's outcome succeeded, otherwise 1.
int Session::Outcome() { return Form().LastOutcome.Succeeded() ? 0 : 1; }

int Session::ViewOutcome() { return Outcome() == 0 && !startupReported_ ? 0 : 1; }

void NeedArgs(const Args& args, size_t least, const char* usage, size_t most) {
  // Both bounds are inclusive. With the default most, there is no upper bound.
  if (args.size() < least || args.size() > most) throw UsageError(std::string("usage: ") + usage);
}

bool Has(const Switches& switches, const char* name) { return switches.count(name) > 0; }

namespace {

std::string Escape(const std::string& text, bool field) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // In text mode a TAB and a line break pass through. A carriage return is escaped in both
    // modes.
    if (!field && (c == '\n' || c == '\t')) {
      out += ch;
    } else if (c == '\\' && field) {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

std::string EscapeCell(const std::string& cell) { return Escape(cell, true); }
std::string EscapeText(const std::string& text) { return Escape(text, false); }

std::string FullPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  // When the path cannot be made absolute, it comes back as given. Otherwise "." and ".." are
  // resolved lexically, without looking at the disk.
  return ec ? path : full.lexically_normal().string();
}

void PrintRows(const StringGrid& grid, int lastColumn) {
  const int end = FirstEmptyRow(grid);
  for (int r = 1; r < end; ++r) {
    std::string line = EscapeCell(grid.Cell(1, r));
    for (int c = 2; c <= lastColumn; ++c) line += "\t" + EscapeCell(grid.Cell(c, r));
    std::cout << line << "\n";
  }
  // Flushed so the rows are out before the status lines that follow on standard error.
  std::cout.flush();
}

}  // namespace cli

namespace cli {

// The order matters: the handler is run, then its workers are waited for, and only then are the
// status and the outcome read, so both reflect the finished work.
int RunHandler(Session& s, void (TForm1::*handler)()) {
  s.Form().Run(handler);
  s.WaitForWorkers();
  s.PrintStatus();
  return s.Outcome();
}

// Names are handled in the order given. `after` runs even after a failed item. A `select` that
// throws ends the loop, and the names after it are not handled.
int RunOnEach(Session& s, const Args& names, const std::function<void(const std::string&)>& select,
              void (TForm1::*handler)(), const std::function<void()>& after) {
  int rc = 0;
  for (const auto& name : names) {
    select(name);
    const int outcome = RunHandler(s, handler);
    if (after) after();
    rc = std::max(rc, outcome);
  }
  return rc;
}

}  // namespace cli
