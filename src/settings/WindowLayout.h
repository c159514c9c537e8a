#pragma once
// The main window's layout as the user left it, kept in the [Window]
// section of Settings.ini: size and place, the current tab and the column
// widths the user dragged. A section of its own: the others keep their
// meaning, and a file without it starts the window as designed.
#include <string>
#include <vector>

struct WindowLayout {
  bool stored = false;  // false: no usable [Window] section
  int left = 0, top = 0, width = 0, height = 0;
  int tab = 0;
  std::vector<int> columnWidths;  // by column; 0 or missing: not dragged
};

// Reads the section; sizes below the given smallest, or missing keys, leave
// `stored` false. Column widths that do not all read as numbers are dropped.
WindowLayout ReadWindowLayout(const std::string& settingsPath, int smallestWidth, int smallestHeight);
// Throws files::FileError when Settings.ini cannot be written.
void WriteWindowLayout(const std::string& settingsPath, const WindowLayout& layout);
