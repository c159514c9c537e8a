#include "platform/TextLines.h"

#include <cstring>

#include "platform/Files.h"

namespace textlines {

std::vector<std::string> SplitLines(const std::string& content, bool stopAtNul) {
  std::vector<std::string> lines;
  size_t end = stopAtNul ? content.find('\0') : std::string::npos;
  if (end == std::string::npos) end = content.size();
  size_t start = 0;
  size_t i = 0;
  while (i < end) {
    char c = content[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(content, start, i - start);
      if (c == '\r' && i + 1 < end && content[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < end) lines.emplace_back(content, start, end - start);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  std::string out;
  out.reserve(total);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> LoadFromFile(const std::string& path) {
  static const std::string bom = "\xEF\xBB\xBF";
  const std::string content = files::ReadWholeFile(path);
  size_t start = 0;
  while (content.compare(start, bom.size(), bom) == 0) start += bom.size();
  return SplitLines(start == 0 ? content : content.substr(start));
}

void SaveToFile(const std::string& path, const std::vector<std::string>& lines) {
  files::WriteFileAtomic(path, JoinLines(lines), {}, true);
}

}  // namespace textlines
