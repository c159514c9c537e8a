// Settings, game types, the game folders and the demo game.
#include "cli/Commands.h"

#include <iostream>

#include "cli/Session.h"
#include "demo/DemoGame.h"
#include "lists/GridHelpers.h"
#include "platform/Text.h"
#include "settings/GameLookup.h"
#include "settings/ShippedSettings.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TForm6.h"

namespace cli {

// Lists every place FindGame looked for the game, one TAB line each, then the folders the window
// resolved. Exit status 1 when no game root was found, even though the candidates were still
// printed.
int Locate(Session& s, const Args&, const Switches&) {
  TForm1& form = s.Form();
  const GameSearchResult found = FindGame(form.Lookup(), form.Settings.Game, true);
  for (size_t i = 0; i < found.candidates.size(); ++i) {
    const GameCandidate& c = found.candidates[i];
    // A user-folder candidate gets "+" only when FindGame used the user folder and some candidate
    // is in use. The candidate in use itself always shows "*".
    const bool serves = c.source == CandidateSource::UserFolder && found.userFolderUsed && found.inUse >= 0;
    std::cout << (static_cast<int>(i) == found.inUse ? "*"
                  : serves                           ? "+"
                                                     : " ")
              << "\t" << SourceText(c) << "\t" << EscapeCell(c.folder);
    if (!c.prefix.empty()) std::cout << "\tprefix " << EscapeCell(c.prefix);
    if (!c.problem.empty()) std::cout << "\t(" << EscapeCell(c.problem) << ")";
    std::cout << "\n";
  }
  std::cout << "GameRoot\t" << EscapeCell(form.GameEnv.GameRoot) << "\nMapsFolder\t"
            << EscapeCell(form.GameEnv.MapsFolder) << "\nCacheFolder\t" << EscapeCell(form.GameEnv.CacheFolder)
            << "\nZipFolder\t" << EscapeCell(form.Settings.ZipFolder) << "\n";
  // Status comes from the resolved root, not from the candidates: a list with problems but a root
  // still gives 0.
  return form.GameEnv.GameRoot.empty() ? 1 : 0;
}

int GameFolder(Session& s, const Args& args, const Switches& switches) {
  // --clear takes no folder. NeedArgs rejects any argument before the window is built.
  if (Has(switches, "clear")) NeedArgs(args, 0, "game-folder [DIR | --clear]", 0);
  TForm1& form = s.Form();
  // Cleared first so that s.Outcome() reports only this change.
  form.LastOutcome.Clear();
  // With neither a folder nor --clear, only the stored folder for the current game is reported.
  // The status is 0 even when none is stored.
  if (args.empty() && !Has(switches, "clear")) {
    std::string stored = StoredGameFolder(form.SettingsPath(), form.Settings.Game);
    if (stored.empty())
      std::cerr << "No game folder stored for " << GameInfoOf(form.Settings.Game).entry
                << "; the game is looked for.\n";
    else
      std::cout << EscapeCell(stored) << "\n";
    return 0;
  }
  if (Has(switches, "clear")) {
    form.Guard([&] { form.ClearGameFolder(); });
  } else {
    // Through the menu item, as a folder chosen in its dialog.
    s.Dialogs().Folders = {FullPath(args[0])};
    form.Guard([&] { form.GameFolder1Click(); });
  }
  std::cout << "GameRoot\t" << EscapeCell(form.GameEnv.GameRoot) << "\n";
  return s.Outcome();
}

namespace {

// The seven keys of the Program Settings dialog, each with its check box.
struct SettingBox {
  const char* key;
  // A member pointer to the dialog's box state, set before the click handler runs.
  bool TForm6::*box;
  void (TForm6::*click)();
};
// Looked up by key in any case. Game is not here: Settings handles it through the combo box
// instead.
const SettingBox kSettingBoxes[] = {
    {"CacheRemove", &TForm6::CheckBox1, &TForm6::CheckBox1Click},
    {"SmartInstall", &TForm6::CheckBox2, &TForm6::CheckBox2Click},
    {"ListViewStartupLoad", &TForm6::CheckBox3, &TForm6::CheckBox3Click},
    {"InstallOlder", &TForm6::CheckBox4, &TForm6::CheckBox4Click},
    {"CacheOverwrite", &TForm6::CheckBox5, &TForm6::CheckBox5Click},
    {"ValidateArchives", &TForm6::CheckBox6, &TForm6::CheckBox6Click},
};

// Any case is accepted: "Yes" and "ON" give true, "0" and "off" false. Anything else is a
// UsageError naming the key.
bool ParseBool(const std::string& key, const std::string& value) {
  std::string v = text::AsciiLower(value);
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  throw UsageError(key + " takes 1 or 0, not " + value);
}

}  // namespace

// With no arguments, prints the current values. Otherwise each KEY=VALUE is applied in order, and
// a bad one stops the run with the earlier ones already applied.
int Settings(Session& s, const Args& args, const Switches&) {
  TForm1& form = s.Form();
  if (args.empty()) {
    const ProgramSettings& p = form.Settings;
    std::cout << "CacheRemove=" << p.CacheRemove << "\nListViewStartupLoad=" << p.ListViewStartupLoad
              << "\nSmartInstall=" << p.SmartInstall << "\nInstallOlder=" << p.InstallOlder
              << "\nCacheOverwrite=" << p.CacheOverwrite << "\nValidateArchives=" << p.ValidateArchives
              << "\nSearchSubFolders=" << p.SearchSubFolders << "\nGame=" << p.Game
              << "\nZipFolder=" << EscapeCell(p.ZipFolder) << "\nListViewFile=" << EscapeCell(p.ListViewFile) << "\n";
    return 0;
  }
  // Each change goes through the dialog, as a click would.
  TForm6& dialog = *form.Form6;
  int rc = 0;
  for (const auto& assignment : args) {
    size_t eq = assignment.find('=');
    // Split at the first '=', so "ZipFolder=a=b" gives the key ZipFolder and the value "a=b".
    if (eq == std::string::npos) throw UsageError("settings takes KEY=VALUE, not " + assignment);
    const std::string key = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    // Each assignment starts from a freshly shown dialog, as a user opening it before clicking.
    dialog.FormShow();
    if (text::SameText(key, "Game")) {
      std::string v = text::AsciiLower(value);
      const GameInfo* game = GameByName(v);
      if (!game) throw UsageError("Game takes " + GameNames() + " (0, 1 or 2), not " + value);
      dialog.ComboBox1 = game->game;
      // Counting from zero lets any message from ComboBox1Change mark the game as not found. The
      // loop still goes on to the other assignments.
      s.Dialogs().MessagesShown = 0;
      dialog.ComboBox1Change();
      if (s.Dialogs().MessagesShown > 0) rc = 1;  // the game was not found
      continue;
    }
    const SettingBox* box = nullptr;
    for (const auto& b : kSettingBoxes)
      if (text::SameText(b.key, key)) box = &b;
    if (!box) throw UsageError("no setting " + key + " (the keys are those of the Program Settings dialog)");
    dialog.*(box->box) = ParseBool(key, value);
    (dialog.*(box->click))();
  }
  s.Dialogs().MessagesShown = 0;  // the Install Older note is no failure
  // Status is 1 when a game was not found or any error dialog was shown.
  return std::max(rc, s.Dialogs().ErrorsShown > 0 ? 1 : 0);
}

int Types(Session& s, const Args& args, const Switches&) {
  const char* usage = "types | types add TYPE DESCRIPTION | types delete TYPE";
  // The command line is checked before the window is built, so a wrong one fails without loading
  // anything.
  if (!args.empty()) {
    const bool add = args[0] == "add", remove = args[0] == "delete";
    if (!add && !remove) throw UsageError(std::string("usage: ") + usage);
    // add needs exactly three words (add, TYPE, DESCRIPTION), delete exactly two.
    NeedArgs(args, add ? 3 : 2, add ? "types add TYPE DESCRIPTION" : "types delete TYPE", add ? 3 : 2);
  }
  TForm1& form = s.Form();
  TForm2& dialog = *form.Form2;
  dialog.FormShow();
  if (args.empty()) {
    PrintRows(dialog.StringGrid1, 2);
    return 0;
  }
  form.LastOutcome.Clear();
  if (args[0] == "add") {
    s.Dialogs().Inputs = {args[1], args[2]};
    dialog.AddFileType1Click();
  } else if (args[0] == "delete") {
    StringGrid& grid = dialog.StringGrid1;
    int row = -1;
    // Row 0 is the header, and the search stops at the first empty row. With duplicate names, the
    // last match is deleted.
    for (int r = 1; r < FirstEmptyRow(grid); ++r)
      if (text::SameText(grid.Cell(1, r), args[1])) row = r;
    if (row < 0) throw UsageError("no game type " + args[1] + " in Settings.ini");
    // The delete handler acts on the selected row, so the row is selected first.
    grid.Row = row;
    dialog.DeleteFileType1Click();
  }
  s.PrintStatus();
  return s.Outcome();
}

int MakeDemo(Session& s, const Args& args, const Switches&) {
  // The demo's settings and registry name its folders by full path.
  demo::DemoLayout l = demo::MakeDemoGame(FullPath(args[0]), ShippedSettingsIni(), s.Opts().game.value_or(1));
  std::cout << "Demo game written to " << EscapeText(l.root) << "\n"
            << "Try: corvane-cli --home " << EscapeText(l.home) << " --wine-prefix " << EscapeText(l.winePrefix)
            << " maps\n";
  return 0;
}

}  // namespace cli
