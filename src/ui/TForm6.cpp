/*
 * Implements the Program Settings dialog over TForm1's shared settings. FormShow copies each
 * setting into the check-box fields and the game index. Each click handler copies those fields
 * back and writes the settings file at once. Form6Tabs and Form6CheckBoxes describe the controls
 * as data, pairing each box with its tab, texts, field and handler, so a view can build them in a
 * loop. CheckBox7 stands apart: it writes its own key and switches the trash setting, and
 * SaveProgramSettings never touches MoveToTrash.
 */
#include "ui/TForm6.h"

#include "platform/Dialogs.h"
#include "platform/Trash.h"
#include "settings/GameEnvironment.h"
#include "settings/GameLookup.h"
#include "settings/ProgramSettings.h"
#include "ui/TForm1.h"

// Function-local statics are built on the first call and then shared; the position of each caption
// is the tab index used in Form6CheckBoxes.
const std::vector<const char*>& Form6Tabs() {
  static const std::vector<const char*> tabs = {"Corvane", "Installing", "Cache", "Archives"};
  return tabs;
}

// The tab field indexes Form6Tabs (0 Corvane to 3 Archives); a view that places boxes row by row
// keeps this list's order within each tab.
const std::vector<Form6CheckBox>& Form6CheckBoxes() {
  static const std::vector<Form6CheckBox> boxes = {
      {0, "Auto Load Last List View File on startup.", "Load the last map List you opened at startup.",
       &TForm6::CheckBox3, &TForm6::CheckBox3Click},
      {0, "Move deleted files to the Trash.",
       "Deleted and replaced files go to the desktop's Trash, from where they can be restored.", &TForm6::CheckBox7,
       &TForm6::CheckBox7Click},
      {1, "Use Smart Install.", "Log everything installed for easy uninstallation.", &TForm6::CheckBox2,
       &TForm6::CheckBox2Click},
      {1, "Override Smart Install updating.",
       "Overrideing Smart Install will allow you to install older files over newer ones.", &TForm6::CheckBox4,
       &TForm6::CheckBox4Click},
      {2, "Remove files from cache folder after converting.", "Remove files from cache after converting.",
       &TForm6::CheckBox1, &TForm6::CheckBox1Click},
      {2, "Overwrite files when converting.", "Overwrite files with cache files when converting.", &TForm6::CheckBox5,
       &TForm6::CheckBox5Click},
      {3, "Validate Archives while Loading (Slower)", "Only Load Files Corvane can install.", &TForm6::CheckBox6,
       &TForm6::CheckBox6Click},
  };
  return boxes;
}

// The drawn size; Form6View may grow the dialog beyond it but never below it.
TForm6::TForm6(TForm1& form1) : FormBase("Form6"), Form1(form1) {
  Caption = "Program Settings";
  Width = 313;
  Height = 172;
}

void TForm6::FormShow() {
  const ProgramSettings& s = Form1.Settings;
  CheckBox1 = s.CacheRemove;
  CheckBox2 = s.SmartInstall;
  CheckBox3 = s.ListViewStartupLoad;
  CheckBox4 = s.InstallOlder;
  CheckBox5 = s.CacheOverwrite;
  CheckBox6 = s.ValidateArchives;
  CheckBox7 = s.MoveToTrash;
  // An index outside 0 to kGameCount-1 shows as -1, no selection, rather than a wrong game.
  // Nothing is written here.
  ComboBox1 = s.Game >= 0 && s.Game < kGameCount ? s.Game : -1;
}

void TForm6::CheckBox1Click() { SaveProgramSettings(); }
void TForm6::CheckBox2Click() { SaveProgramSettings(); }
void TForm6::CheckBox3Click() { SaveProgramSettings(); }
void TForm6::CheckBox5Click() { SaveProgramSettings(); }
void TForm6::CheckBox6Click() { SaveProgramSettings(); }
// Only MoveToTrash is stored, through its own save call, and the trash switch takes effect at
// once.
void TForm6::CheckBox7Click() {
  Form1.Settings.MoveToTrash = CheckBox7;
  trash::SetUseTrash(CheckBox7);
  SaveMoveToTrash(CheckBox7, Form1.SettingsPath());
}

// The warning shows before the save, and only when the box is turned on; turning it off saves
// silently.
void TForm6::CheckBox4Click() {
  if (CheckBox4)
    Form1.Dlg.ShowMessage("Note: This will allow overwriting of newer files!\nEven with Smart Install Enabled.");
  SaveProgramSettings();
}

// The game changes even when it is not installed: the folders then keep the
// previous game's values, and the choice is saved all the same.
void TForm6::ComboBox1Change() {
  // A change to -1 or past the list stops here, so nothing is located or saved.
  if (ComboBox1 < 0 || ComboBox1 >= kGameCount) return;
  LocateGame(Form1.Lookup(), Form1.Dlg, ComboBox1, LocateMessage::Dialog, Form1.GameEnv);
  Form1.Settings.Game = ComboBox1;
  Form1.PageControl1Change();
  Form1.Caption = DialogCaption(kGameEntries[ComboBox1]);
  SaveProgramSettings();
}

// Copies six boxes and the game index back, so any click saves the whole dialog state; CheckBox7
// is left to its own handler.
void TForm6::SaveProgramSettings() {
  ProgramSettings& s = Form1.Settings;
  s.CacheRemove = CheckBox1;
  s.SmartInstall = CheckBox2;
  s.ListViewStartupLoad = CheckBox3;
  s.InstallOlder = CheckBox4;
  s.CacheOverwrite = CheckBox5;
  s.ValidateArchives = CheckBox6;
  s.Game = ComboBox1;
  ::SaveProgramSettings(s, Form1.SettingsPath());
}
