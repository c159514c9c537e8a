#pragma once
// The base of every window class: a caption, whether it is shown, and a way
// for the window's own handlers to close it while it is shown modally.
#include <cstdint>
#include <functional>
#include <string>

class FormBase {
 public:
  explicit FormBase(std::string name) : Name(std::move(name)) {}
  virtual ~FormBase() = default;

  const std::string Name;  // "Form1" ... "Form11"
  std::string Caption;
  bool Visible = false;
  int Width = 0, Height = 0;

  // Hides the form; a renderer showing it modally ends its loop.
  void Close() {
    Visible = false;
    if (OnClose) OnClose();
  }
  std::function<void()> OnClose;
  // Renderers draw the form anew when told; workers' steps and handlers
  // call it where the program repaints at once.
  std::function<void()> OnRepaint;
  void Repaint() {
    if (OnRepaint) OnRepaint();
  }
};
