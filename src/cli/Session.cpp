#include "cli/Session.h"

#include "cli/Commands.h"

#include <filesystem>
#include <iostream>

#include "lists/GridHelpers.h"
#include "platform/Text.h"
#include "settings/GameEnvironment.h"
#include "settings/GameLookup.h"
#include "ui/TForm1.h"

namespace cli {

Session::Session(Options options) : options_(std::move(options)) {
  mainthread::MarkMainThread();
  mainthread::SetDispatcher(&queue_);
  dialogs_.AssumeYes = options_.yes;
  if (options_.registryFile.empty())
    registry_ = std::make_unique<registry::WineRegistry>(options_.winePrefix);
  else
    registry_ = std::make_unique<registry::WineRegistry>(options_.winePrefix, options_.registryFile);
}

Session::~Session() {
  WaitForWorkers();
  form_.reset();
  mainthread::SetDispatcher(nullptr);
}

TForm1& Session::Form() {
  if (form_) return *form_;
  // With --game the stored game's look-up is not this run's business.
  dialogs_.Quiet = options_.game.has_value();
  GameSearch search;
  search.places = SearchPlaces::FromEnvironment();
  search.oneRunFolder = options_.gameFolder;
  search.registryPrefix = text::IncludeTrailingDelimiter(options_.winePrefix);
  form_ = std::make_unique<TForm1>(options_.home, *registry_, dialogs_, search);
  dialogs_.Quiet = false;
  form_->CreateSecondaryForms();
  if (options_.game) {
    form_->Settings.Game = *options_.game;
    form_->Caption = StartupCaption(*options_.game);
    LocateGame(form_->Lookup(), dialogs_, *options_.game, LocateMessage::Startup, form_->GameEnv);
  }
  if (options_.maps) form_->GameEnv.MapsFolder = text::IncludeTrailingDelimiter(*options_.maps);
  if (options_.cache) form_->GameEnv.CacheFolder = text::IncludeTrailingDelimiter(*options_.cache);
  if (options_.archives) form_->Settings.ZipFolder = text::IncludeTrailingDelimiter(*options_.archives);
  // Every command starts as the program does: a renaming run that was
  // killed is settled first.
  form_->Guard([this] { form_->FinishInterruptedRenames(); });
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
  WaitForWorkers();
}

int Session::TypeTab(const std::string& type) {
  const auto& tabs = Form().PageControl1.Tabs;
  for (size_t i = kFirstTypeTab; i < tabs.size(); ++i)
    if (text::SameText(tabs[i], type)) return static_cast<int>(i);
  throw UsageError("no game type " + type + " in Settings.ini (see: corvane-cli types)");
}

void Session::SelectRow(const std::string& name, const std::string& what) {
  StringGrid& grid = Form().StringGrid1;
  const int end = FirstEmptyRow(grid);
  for (int r = 1; r < end; ++r) {
    if (text::SameText(grid.Cell(1, r), name)) {
      grid.Row = r;
      return;
    }
  }
  throw UsageError("no " + what + " named " + name);
}

std::vector<std::string> Session::ListedNames() {
  std::vector<std::string> names;
  const StringGrid& grid = Form().StringGrid1;
  ReadGridColumn(grid, FirstEmptyRow(grid) - 1, 1, names);
  return names;
}

void Session::PrintGrid() {
  const StringGrid& grid = Form().StringGrid1;
  std::vector<std::string> lines;
  GridToLines(lines, FirstEmptyRow(grid), grid);
  for (const auto& line : lines) std::cout << line << "\n";
  std::cout.flush();
}

void Session::PrintStatus() {
  TForm1& form = Form();
  std::cerr << form.StatusBar1.Panels[0] << "\n" << form.StatusBar1.Panels[1] << "\n";
}

int Session::Outcome() { return Form().LastOutcome.Succeeded() ? 0 : 1; }

void NeedArgs(const Args& args, size_t least, const char* usage) {
  if (args.size() < least) throw UsageError(std::string("usage: ") + usage);
}

bool HasFlag(const Args& args, const std::string& flag) {
  for (const auto& a : args)
    if (a == flag) return true;
  return false;
}

std::string EscapeCell(const std::string& cell) {
  std::string out;
  for (char c : cell) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string FullPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

void PrintRows(const StringGrid& grid, int lastColumn) {
  const int end = FirstEmptyRow(grid);
  for (int r = 1; r < end; ++r) {
    std::string line = EscapeCell(grid.Cell(1, r));
    for (int c = 2; c <= lastColumn; ++c) line += "\t" + EscapeCell(grid.Cell(c, r));
    std::cout << line << "\n";
  }
  std::cout.flush();
}

}  // namespace cli
