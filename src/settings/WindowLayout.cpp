/*
 * Loads and saves the main window's layout and fits a remembered window to the current screens.
 * Reading prefers Window.ini and falls back to Settings.ini's [Window] section only when
 * Window.ini is missing. Both sources pass through ReadSection, which drops the whole layout when
 * the size or tab is out of range. Writing rebuilds Window.ini from scratch. PlaceOnScreens is a
 * pure calculation on rectangles.
 */
#include "settings/WindowLayout.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"

namespace {
const char* const kSection = "Window";

// One bad part empties the whole list: "120,,80" and "1,2," give {}. strtol skips leading blanks,
// so "1, 2" parses but "1 ,2" does not. Values must lie in 0..100000, and empty text gives an
// empty list.
std::vector<int> ParseWidths(const std::string& text) {
  std::vector<int> widths;
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
    const long value = std::strtol(part.c_str(), &end, 10);
    if (part.empty() || *end != '\0' || value < 0 || value > 100000) return {};
    widths.push_back(static_cast<int>(value));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return widths;
}

WindowLayout ReadSection(const ini::IniFile& file, int smallestWidth, int smallestHeight) {
  WindowLayout layout;
  layout.width = file.ReadInteger(kSection, "Width", 0);
  layout.height = file.ReadInteger(kSection, "Height", 0);
  layout.left = file.ReadInteger(kSection, "Left", 0);
  layout.top = file.ReadInteger(kSection, "Top", 0);
  layout.tab = file.ReadInteger(kSection, "Tab", 0);
  layout.columnWidths = ParseWidths(file.ReadString(kSection, "Columns", ""));
  // The reset also clears the column widths and place read above. left and top are not checked and
  // may be negative.
  layout.stored = layout.width >= smallestWidth && layout.height >= smallestHeight && layout.tab >= 0;
  if (!layout.stored) layout = WindowLayout{};
  return layout;
}

// The key must be present and parse as a whole number; a key with other text counts as missing.
bool HasNumber(const ini::IniFile& file, const char* key) {
  int32_t value = 0;
  return ini::ParseInteger(file.ReadString(kSection, key, ""), value);
}

// This is the overlap of two half-open spans, 0 when they are apart: (0,100) and (50,100) overlap
// by 50.
int Overlap(int start, int length, int otherStart, int otherLength) {
  return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

long long SharedArea(const ScreenRect& a, const ScreenRect& b) {
  return static_cast<long long>(Overlap(a.left, a.width, b.left, b.width)) * Overlap(a.top, a.height, b.top, b.height);
}

// The strip along the window's top edge that the title bar takes, and how
// much of its width must show for the window to be taken and moved.
const int kTitleStrip = 24;
const int kGripWidth = 100;

bool TitleReachable(const ScreenRect& w, const ScreenRect& s) {
  // An 800-wide window needs 100 pixels of its strip on the screen; a window 50 wide needs all 50.
  const bool stripInside = w.top >= s.top && w.top + kTitleStrip <= s.top + s.height;
  return stripInside && Overlap(w.left, w.width, s.left, s.width) >= std::min(w.width, kGripWidth);
}
}  // namespace

std::string WindowLayoutPathIn(const std::string& programFolder) {
  return text::IncludeTrailingDelimiter(programFolder) + "Window.ini";
}

WindowLayout ReadWindowLayout(const std::string& programFolder, int smallestWidth, int smallestHeight) {
  const std::string own = WindowLayoutPathIn(programFolder);
  if (files::FileExists(own)) return ReadSection(ini::IniFile(own), smallestWidth, smallestHeight);
  const ini::IniFile settings(SettingsPathIn(programFolder));
  // Tab and Columns are optional here; the four place and size keys are not.
  for (const char* key : {"Left", "Top", "Width", "Height"})
    if (!HasNumber(settings, key)) return {};
  return ReadSection(settings, smallestWidth, smallestHeight);
}

void WriteWindowLayout(const std::string& programFolder, const WindowLayout& layout) {
  std::string widths;
  // The widths are joined with bare commas, the form ParseWidths reads back.
  for (int w : layout.columnWidths) widths += (widths.empty() ? "" : ",") + std::to_string(w);
  const std::string text = std::string("[") + kSection + "]\r\nLeft=" + std::to_string(layout.left) +
                           "\r\nTop=" + std::to_string(layout.top) + "\r\nWidth=" + std::to_string(layout.width) +
                           "\r\nHeight=" + std::to_string(layout.height) + "\r\nTab=" + std::to_string(layout.tab) +
                           "\r\nColumns=" + widths + "\r\n";
  const std::string path = WindowLayoutPathIn(programFolder);
  files::WriteFileAtomic(path, text, "Unable to write to " + path);
}

ScreenRect PlaceOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& screens) {
  const bool reachable =
      std::any_of(screens.begin(), screens.end(), [&](const ScreenRect& s) { return TitleReachable(window, s); });
  // With no screens the window is returned unchanged.
  if (screens.empty() || reachable) return window;
  // The primary screen is kept when no screen shares any area with the window.
  const ScreenRect* home = &screens.front();
  long long most = 0;
  for (const ScreenRect& s : screens) {
    const long long area = SharedArea(window, s);
    // Strict > keeps the earlier screen on a tie.
    if (area > most) {
      most = area;
      home = &s;
    }
  }
  ScreenRect placed = window;
  // The window is shrunk first so the clamp bounds stay ordered. A 1200x900 window at (1800,100)
  // with home (0,0,1600,900) ends at left 400, top 0.
  placed.width = std::min(window.width, home->width);
  placed.height = std::min(window.height, home->height);
  placed.left = std::clamp(window.left, home->left, home->left + home->width - placed.width);
  placed.top = std::clamp(window.top, home->top, home->top + home->height - placed.height);
  return placed;
}
