#pragma once
// The main window's layout as the user left it: place, size, the current
// tab and the column widths the user dragged. It is kept in a file of its
// own, Window.ini in the program folder, written once when the window
// closes; Settings.ini holds settings only and does not change at exit.
#include <string>
#include <vector>

struct WindowLayout {
  bool stored = false;  // false: no usable layout, the window starts as designed
  // left and top: the outer edge of the window's frame, title bar included;
  // width and height: the window's inside.
  int left = 0, top = 0, width = 0, height = 0;
  int tab = 0;
  std::vector<int> columnWidths;  // by column; 0 or missing: not dragged
};

// Window.ini in the program folder.
std::string WindowLayoutPathIn(const std::string& programFolder);

// Reads Window.ini. When there is none, an older program's [Window] section
// of Settings.ini is taken instead, but only when it names the place and
// the size in full. Sizes below the given smallest, or missing keys, leave
// `stored` false. Column widths that do not all read as numbers are dropped.
WindowLayout ReadWindowLayout(const std::string& programFolder, int smallestWidth, int smallestHeight);
// Replaces Window.ini at once. Throws files::FileError when it cannot be
// written.
void WriteWindowLayout(const std::string& programFolder, const WindowLayout& layout);

// A rectangle on the desktop, in pixels.
struct ScreenRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ScreenRect& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height;
  }
};

// Where a window remembered at `window` goes on the screens there are now
// (their usable areas, the primary one first). A window whose title bar can
// be reached stays as it was, even where it runs off an edge: it can be
// taken and moved. Any other is brought onto the screen that holds most of
// it (the primary one when none does): made no larger than that screen and
// moved just far enough to lie on it.
ScreenRect PlaceOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& screens);
