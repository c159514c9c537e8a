/*
 * Holds the Zip Info window's logic. The constructor sets the size and the grid's columns. Two
 * pop-up menu handlers act on the archive named in Label2, inside the main window's archive
 * folder. FormResize fits the grid's columns to the window's width.
 */
#include "ui/TForm7.h"

#include "archives/ArchiveFolder.h"
#include "lists/GridHelpers.h"
#include "platform/Dialogs.h"
#include "ui/TForm1.h"

TForm7::TForm7(TForm1& form1) : FormBase("Form7"), Form1(form1) {
  Caption = "Zip Info";
  Width = kMinWidth;
  Height = kMinHeight;
  StringGrid1.DefaultRowHeight = 17;
  StringGrid1.HeaderRowHeight = 22;
  // The grid's height at the window's minimum size: heading and ten rows.
  StringGrid1.Height = 9 + 11 * (StringGrid1.DefaultRowHeight + 1);
  const int widths[] = {30, 200, 75, 77, 50};
  const char* headings[] = {"", " File Name", " Compresed", " Uncompresed", " Ratio"};
  for (int c = 0; c < 5; ++c) {
    StringGrid1.SetColWidth(c, widths[c]);
    StringGrid1.SetCell(c, 0, headings[c]);
  }
}

void TForm7::InstallZip1Click() {
  // An empty Label2 means no archive is shown; the window closes instead of acting on the bare
  // folder.
  if (Label2.empty()) {
    Form1.Dlg.ShowMessage("There is no Archive to Install.");
    Close();
    return;
  }
  Form1.StartInstallRun({Form1.ArchiveFolderPath() + Label2});
}

void TForm7::DeleteZip1Click() {
  if (Label2.empty()) {
    Form1.Dlg.ShowMessage("There is no Archive to Delete.");
    Close();
    return;
  }
  if (!Form1.Dlg.AskYesNo("Are you sure you want to delete the selected file?", "Warning", MessageIcon::Error)) return;
  // DeleteArchives returns a count, and only exactly 1 counts as deleted.
  const bool deleted = archives::DeleteArchives(Form1.ArchiveFolderPath(), {Label2}) == 1;
  Form1.PageControl1Change();
  // The grid and Label2 are emptied whether or not the delete worked, so a second Delete reports
  // that there is no archive.
  ResetGrid(StringGrid1, 1, 0, 1, 200, 10);
  Label2.clear();
  StringGrid1.Touch();
  Form1.StatusBar1.Panels[0] = deleted ? "File Deleted." : "File was not Deleted.";
  // This window stays open over the main window: show the outcome there now.
  Form1.Repaint();
  Repaint();
}

// The four widths match columns 1 to 4 of the constructor; the 30-pixel column 0 is not passed.
void TForm7::FormResize() { FitGridToWindow(StringGrid1, Width, kMinWidth, {200, 75, 77, 50}); }
