/*
 * Drives the modal progress window. Prepare sets the bar's maximum to the step count and puts it
 * at 0. Each ProgressStep moves the bar one step, recomputes the rounded percentage text, and
 * closes the window when the position reaches the maximum. Finish fills the bar and closes a
 * window that is still showing.
 */
#include "ui/TForm11.h"

TForm11::TForm11(TForm1& form1) : FormBase("Form11"), Form1(form1) {
  Caption = "Generating Log";
  Width = 401;
  Height = 73;
}

void TForm11::Prepare(int steps) {
  ProgressBar1.Max = steps;
  ProgressBar1.Position = 0;
  Label1 = "0%";
}

int TForm11::Percentage(unsigned position, unsigned max) {
  // With no steps the bar reads as complete, and this keeps the division below from dividing by
  // zero.
  if (max == 0) return 100;
  unsigned scaled = position * 100u;
  // The result rounds up when the remainder is at least half of max (integer-halved). For example,
  // position 1 of 3 gives 100/3 = 33 remainder 1, and 1 >= 3/2 = 1, so the result is 34.
  unsigned percent = scaled / max + (scaled % max >= max / 2 ? 1u : 0u);
  // With a single step the half-step rule would round 100 up to 101.
  return percent > 100u ? 100 : static_cast<int>(percent);
}

void TForm11::ProgressStep() {
  const std::string before = Label1;
  // Steps past the maximum leave the bar and label alone, but still reach the close check below.
  if (ProgressBar1.Position < ProgressBar1.Max) {
    ++ProgressBar1.Position;
    Label1 = std::to_string(
                 Percentage(static_cast<unsigned>(ProgressBar1.Position), static_cast<unsigned>(ProgressBar1.Max))) +
             "%";
  }
  // After Prepare(0), the first step finds Position == Max == 0 and closes at once.
  if (ProgressBar1.Position == ProgressBar1.Max) Close();
  if (Label1 != before) Repaint();
}

void TForm11::Finish() {
  // A window that the last step already closed is left as it is.
  if (!Visible) return;
  ProgressBar1.Position = ProgressBar1.Max;
  Close();
}
