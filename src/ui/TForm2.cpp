/*
 * Lists the file types read from the settings file in a numbered grid and offers a pop-up menu to
 * add, delete and reload them. Adding and deleting write the settings file, then ShowChangedTypes
 * rebuilds the main window's type tabs, refills this grid and reloads the main window's maps. Each
 * add or delete reports its result through Form1.LastOutcome. Showing the dialog always rereads
 * the list.
 */
#include "ui/TForm2.h"

#include <string>

#include "platform/Dialogs.h"
#include "settings/FileTypeKeys.h"
#include "ui/FileTypeTabs.h"
#include "ui/TForm1.h"

const std::vector<Form2MenuItem>& Form2PopupMenu() {
  // Built once, on the first call; the handlers are member pointers, so a caller needs a TForm2 to
  // invoke one.
  static const std::vector<Form2MenuItem> items = {
      {"&Add File Type", &TForm2::AddFileType1Click},
      {"&Delete File Type", &TForm2::DeleteFileType1Click},
      {"&Reload File Types", &TForm2::ReloadFileTypes1Click},
  };
  return items;
}

TForm2::TForm2(TForm1& form1) : FormBase("Form2"), Form1(form1) {
  Caption = "File Types";
  Width = 344;
  Height = 235;
  StringGrid1.Height = GridHeight;
  StringGrid1.DefaultRowHeight = 17;
  // Column 0 holds the row numbers and keeps an empty header; 30 + 70 + 212 is 312 pixels of the
  // 320-pixel grid.
  const int widths[] = {30, 70, 212};
  for (int c = 0; c < 3; ++c) StringGrid1.SetColWidth(c, widths[c]);
  StringGrid1.SetCell(1, 0, " Type");
  StringGrid1.SetCell(2, 0, " Description");
}

void TForm2::FormShow() { ReloadFileTypes1Click(); }

void TForm2::ReloadFileTypes1Click() {
  StringGrid& g = StringGrid1;
  // Blanks every row below the header first, so a shorter list leaves no stale text: four types
  // after six leave rows 5 and 6 empty.
  for (int r = 1; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, r, "");
  const auto types = ReadFileTypeDescriptions(Form1.SettingsPath());
  const int count = static_cast<int>(types.size());
  // Ten or more types need the scroll bar, so the description column
  // gives up its room.
  if (count < 10) {
    // Below ten types the grid keeps ten rows (the header and nine); twelve types give thirteen
    // rows, with the description column 17 pixels narrower.
    g.SetRowCount(10);
    g.SetColWidth(2, 212);
  } else {
    g.SetRowCount(count + 1);
    g.SetColWidth(2, 195);
  }
  for (int i = 0; i < count; ++i) {
    // Type i sits on row i + 1 because row 0 is the header, and its number in column 0 counts from
    // 1.
    g.SetCell(0, i + 1, std::to_string(i + 1));
    g.SetCell(1, i + 1, types[static_cast<size_t>(i)].first);
    g.SetCell(2, i + 1, types[static_cast<size_t>(i)].second);
  }
}

// The type and the description are taken as typed: spaces and symbols are
// fine, only an empty answer (or a cancelled box) stops.
void TForm2::AddFileType1Click() {
  Form1.LastOutcome.Ask(1);
  const std::string type = Form1.Dlg.InputBox("New File Type", "File Type : eg CTF", "");
  if (type.empty()) {
    Form1.LastOutcome.Decline("No file type was entered.");
    return;
  }
  const std::string description = Form1.Dlg.InputBox("New File Type", "File Description : eg Capture The Flag", "");
  if (description.empty()) {
    Form1.LastOutcome.Decline("No description was entered.");
    return;
  }
  WriteFileType(Form1.SettingsPath(), type, description);
  Form1.LastOutcome.Did();
  ShowChangedTypes();
}

// No confirmation: a deleted type is added back just as quickly.
void TForm2::DeleteFileType1Click() {
  // Column 1 of the selected row; an empty filler row gives an empty type and nothing is deleted.
  const std::string type = StringGrid1.Cell(1, StringGrid1.Row);
  if (type.empty()) {
    Form1.LastOutcome.NothingToActOn("No file type is selected.");
    return;
  }
  DeleteFileType(Form1.SettingsPath(), type);
  Form1.LastOutcome.Ask(1);
  Form1.LastOutcome.Did();
  ShowChangedTypes();
}

void TForm2::ShowChangedTypes() {
  // The tabs are rebuilt before the maps are reloaded, so the reload runs against the new set of
  // type tabs.
  CreateFileTypeTabs(Form1.PageControl1, Form1.SettingsPath());
  ReloadFileTypes1Click();
  Form1.ReloadMaps1Click();
}
