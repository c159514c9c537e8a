#pragma once
// "Check Maps": the maps of the view the command ran on that need packages
// the game does not find, each with those packages. Filled batch by batch
// while the main window's details worker checks; selecting a row shows that
// map's details, its needs listed, in the main window's details panel.
#include <cstdint>
#include <string>

#include "lists/StringGrid.h"
#include "mapinfo/MapDetailsThread.h"
#include "platform/Forms.h"

class TForm1;

class TForm13 : public FormBase {
 public:
  static constexpr int kMinWidth = 640, kMinHeight = 360;

  explicit TForm13(TForm1& form1);
  TForm1& Form1;

  // Columns: row number, map, missing packages.
  StringGrid StringGrid1{3, 2};
  std::string Label1;    // how far the check is, then what it found
  uint64_t CheckId = 0;  // the check whose results are wanted; 0: none
  bool Checking = false;

  // Empties the window for a check of `total` maps.
  void Start(uint64_t checkId, size_t total);
  // A batch of results of the check.
  void Add(const mapinfo::MapCheckResult& result);
  // The selected row's map into the details panel.
  void StringGrid1Click();

 private:
  size_t total_ = 0, listed_ = 0, unreadable_ = 0;
};
