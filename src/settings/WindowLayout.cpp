#include "settings/WindowLayout.h"

#include <cstdlib>

#include "platform/IniFile.h"

namespace {
const char* const kSection = "Window";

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
}  // namespace

WindowLayout ReadWindowLayout(const std::string& settingsPath, int smallestWidth, int smallestHeight) {
  const ini::IniFile file(settingsPath);
  WindowLayout layout;
  layout.width = file.ReadInteger(kSection, "Width", 0);
  layout.height = file.ReadInteger(kSection, "Height", 0);
  layout.left = file.ReadInteger(kSection, "Left", 0);
  layout.top = file.ReadInteger(kSection, "Top", 0);
  layout.tab = file.ReadInteger(kSection, "Tab", 0);
  layout.columnWidths = ParseWidths(file.ReadString(kSection, "Columns", ""));
  layout.stored = layout.width >= smallestWidth && layout.height >= smallestHeight && layout.tab >= 0;
  if (!layout.stored) layout = WindowLayout{};
  return layout;
}

void WriteWindowLayout(const std::string& settingsPath, const WindowLayout& layout) {
  ini::IniFile file(settingsPath);
  file.WriteInteger(kSection, "Left", layout.left);
  file.WriteInteger(kSection, "Top", layout.top);
  file.WriteInteger(kSection, "Width", layout.width);
  file.WriteInteger(kSection, "Height", layout.height);
  file.WriteInteger(kSection, "Tab", layout.tab);
  std::string widths;
  for (int w : layout.columnWidths) widths += (widths.empty() ? "" : ",") + std::to_string(w);
  file.WriteString(kSection, "Columns", widths);
  file.UpdateFile();
}
