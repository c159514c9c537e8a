#pragma once
// The Program Settings dialog. It has no OK button: every click on a check
// box and every change of game goes into the main window's settings and the
// settings file at once; closing only hides the dialog.
#include <vector>

#include "platform/Forms.h"

class TForm1;
class TForm6;

// Where each check box stands and what it says.
struct Form6CheckBox {
  int tab;  // index into Form6Tabs()
  const char* caption;
  const char* hint;
  bool TForm6::*box;
  void (TForm6::*click)();
};
// "Corvane", "Installing", "Cache", "Archives".
const std::vector<const char*>& Form6Tabs();
const std::vector<Form6CheckBox>& Form6CheckBoxes();

class TForm6 : public FormBase {
 public:
  explicit TForm6(TForm1& form1);
  TForm1& Form1;

  // The controls' state; the window shows these and sets them before it
  // calls the click handlers.
  bool CheckBox1 = false;  // CacheRemove
  bool CheckBox2 = false;  // SmartInstall
  bool CheckBox3 = false;  // ListViewStartupLoad
  bool CheckBox4 = false;  // InstallOlder
  bool CheckBox5 = false;  // CacheOverwrite
  bool CheckBox6 = false;  // ValidateArchives
  bool CheckBox7 = false;  // MoveToTrash
  int ComboBox1 = -1;      // the selected game entry; -1 when none

  static constexpr const char* GroupCaption = "  Settings  ";
  static constexpr const char* GameLabel = "Game :";
  static constexpr const char* GameHint = "Game that Corvane is to work with.";

  // Loads the controls from the settings without writing anything.
  void FormShow();
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void CheckBox4Click();
  void CheckBox5Click();
  void CheckBox6Click();
  void CheckBox7Click();
  void ComboBox1Change();
  // Takes every control into the settings and writes the seven keys.
  void SaveProgramSettings();
};
