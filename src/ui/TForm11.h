#pragma once
// The "Generating Log" progress window, shown modally while the install log
// tree is built. The build's steps advance it and close it.
#include <string>

#include "platform/Forms.h"

class TForm1;

struct ProgressBar {
  int Max = 100;
  int Position = 0;
};

class TForm11 : public FormBase {
 public:
  explicit TForm11(TForm1& form1);
  TForm1& Form1;

  ProgressBar ProgressBar1;
  std::string Label1 = "0%";

  // Sets the bar up for `steps` steps, at 0.
  void Prepare(int steps);
  // One step: advances the bar and its percentage, closes the window at the
  // end. The window is repainted only when the percentage text changes, so
  // that thousands of steps cost a hundred repaints at most.
  void ProgressStep();
  // Fills the bar and closes the window if it is still showing.
  void Finish();

  // (P x 100) div M, rounded up from half a step, never above 100.
  static int Percentage(unsigned position, unsigned max);
};
