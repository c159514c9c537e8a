/*
 * Saves the edit of one cache entry. Button1Click checks both names and takes the run lock. It
 * then calls SaveCacheEntry with the cache folder and the old name from the main grid's selected
 * row, and on success copies the three fields into that row. Button2Click empties the fields and
 * closes.
 */
#include "ui/TForm4.h"

#include <exception>

#include "cache/CacheEntryEdit.h"
#include "platform/RunLock.h"
#include "ui/TForm1.h"

TForm4::TForm4(TForm1& form1) : FormBase("Form4"), Form1(form1) {
  Caption = "Cache File Edit";
  Width = kWidth;
  Height = kHeight;
}

void TForm4::Button1Click() {
  // An empty field returns at once: the dialog stays open and no outcome is recorded.
  if (Edit1.empty() || Edit2.empty() || Edit3.empty()) return;
  // Both names become file names (the cache file, the converted file), so a
  // typed path is refused here rather than followed later.
  const std::string* refused = !cache::IsValidCacheName(Edit1)  ? &Edit1
                               : !cache::IsValidRealName(Edit2) ? &Edit2
                                                                : nullptr;
  if (refused) {
    Form1.StatusBar1.Panels[0] = "Not a valid File Name: " + *refused;
    Form1.LastOutcome.Refuse(Form1.StatusBar1.Panels[0]);
    return;
  }
  Form1.LastOutcome.Ask(1);

  StringGrid& grid = Form1.StringGrid1;
  // The old name comes from the main grid's current row, so that row must still be the entry the
  // dialog was opened for.
  const std::string oldName = grid.Cell(1, grid.Row);
  const auto lock = Form1.HoldRunLock("editing the cache");
  // Without the lock the dialog stays open, since Close is not reached.
  if (!lock) return;
  try {
    switch (cache::SaveCacheEntry(Form1.GameEnv.CacheFolder, oldName, Edit1, Edit2)) {
      case cache::EditResult::Saved:
        grid.SetCell(1, grid.Row, Edit1);
        grid.SetCell(2, grid.Row, Edit2);
        grid.SetCell(3, grid.Row, Edit3);
        Form1.LastOutcome.Did();
        break;
      // On either failure the grid row keeps its old values.
      case cache::EditResult::NotInIndex: Form1.LastOutcome.Fail(oldName + " has left the cache index."); break;
      case cache::EditResult::RenameFailed: Form1.LastOutcome.Fail(oldName + " could not be renamed."); break;
    }
  } catch (const std::exception& e) {
    Form1.ReportError(e);
  }
  // Reached after a save, a failure or a caught exception alike.
  Close();
}

void TForm4::Button2Click() {
  Edit1.clear();
  Edit2.clear();
  Edit3.clear();
  Close();
}
