/*
 * Shows the results of one map check at a time. Start records the check's id and total and empties
 * the grid. Add appends the rows of each batch carrying that id, grows the grid as needed, and
 * rewrites the label as progress or as a final summary. A click on a row passes its map name to
 * the main window's details panel.
 */
#include "ui/TForm13.h"

#include <algorithm>

#include "ui/TForm1.h"

TForm13::TForm13(TForm1& form1) : FormBase("Form13"), Form1(form1) {
  Caption = "Check Maps";
  Width = kMinWidth;
  Height = kMinHeight;
  StringGrid1.SetColWidth(0, 40);
  StringGrid1.SetColWidth(1, 250);
  StringGrid1.SetColWidth(2, 330);
  StringGrid1.SetCell(1, 0, " Map");
  StringGrid1.SetCell(2, 0, " Missing Packages");
}

void TForm13::Start(uint64_t checkId, size_t total) {
  CheckId = checkId;
  // A check of zero maps is done at once, so Checking stays false and the label says there is
  // nothing to check.
  Checking = total > 0;
  total_ = total;
  listed_ = unreadable_ = 0;
  StringGrid1.SetRowCount(2);
  StringGrid1.ClearDataCells();
  StringGrid1.Row = 1;
  StringGrid1.Touch();
  Label1 = total ? "Checking 0 of " + std::to_string(total) + " maps..." : "No maps to check.";
}

void TForm13::Add(const mapinfo::MapCheckResult& result) {
  // Batches from an earlier or abandoned check carry another id and are dropped.
  if (result.id != CheckId) return;
  for (const mapinfo::MapCheckRow& row : result.rows) {
    std::string missing;
    for (const std::string& m : row.missing) missing += (missing.empty() ? "" : ", ") + m;
    // An unreadable map shows its error in place of the package list and is counted apart.
    if (!row.error.empty()) {
      missing = "cannot be read: " + row.error;
      ++unreadable_;
    }
    // The grid grows by doubling. With 2 rows, row 1 needs 3, so the count becomes max(3, 4) = 4.
    // Row 3 then needs 5, so it becomes 8.
    const int r = static_cast<int>(++listed_);
    // One empty row stays below the last, as in the other grids.
    if (StringGrid1.RowCount() < r + 2) StringGrid1.SetRowCount(std::max(r + 2, StringGrid1.RowCount() * 2));
    StringGrid1.SetCell(0, r, std::to_string(r));
    StringGrid1.SetCell(1, r, row.map);
    StringGrid1.SetCell(2, r, missing);
  }
  StringGrid1.Touch();
  Checking = !result.done;
  // The summary counts the readable listed maps. For example, 5 listed with 1 unreadable gives "4
  // of N maps need packages that are missing." followed by the unreadable count.
  Label1 = Checking ? "Checking " + std::to_string(result.checked) + " of " + std::to_string(total_) + " maps..."
                    : std::to_string(listed_ - unreadable_) + " of " + std::to_string(total_) +
                          " maps need packages that are missing." +
                          (unreadable_ ? " " + std::to_string(unreadable_) + " cannot be read." : "");
}

void TForm13::StringGrid1Click() {
  // A click on an empty row below the last gives an empty name and does nothing.
  const std::string name = StringGrid1.Cell(1, StringGrid1.Row);
  if (!name.empty()) Form1.ShowMapDetailsOf(name);
}
