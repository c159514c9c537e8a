#pragma once
#include <string>

#include "lists/StringGrid.h"
#include "mapinfo/MapDetailsPanel.h"
#include "platform/Forms.h"

class TForm1;

// "Zip Info": the entries of one archive with their sizes and ratios. It is
// filled by the main window's View Archive and shown modally.
class TForm7 : public FormBase {
 public:
  static constexpr int kMinWidth = 481, kMinHeight = 307;

  explicit TForm7(TForm1& form1);
  TForm1& Form1;

  std::string Label2;             // the shown archive's file name; empty when none
  StringGrid StringGrid1{5, 11};  // its Height is fed back by the window
  // The details of the archive's map, shown beside the list when it holds one.
  mapinfo::MapDetailsPanel MapDetails;

  // PopupMenu1
  void InstallZip1Click();
  void DeleteZip1Click();

  void FormResize();
};
