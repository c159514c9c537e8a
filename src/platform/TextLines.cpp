/*
 * Splits text into lines on CR LF, lone CR or lone LF, optionally stopping at the first NUL, and
 * writes lines back with CR LF after each. LineViews does the scanning and SplitLines copies its
 * views into strings; LoadFromFile strips leading byte-order marks through LoadText before
 * splitting.
 */
#include "platform/TextLines.h"

#include <cstring>

#include "platform/Files.h"

namespace textlines {

std::vector<std::string_view> LineViews(std::string_view content, bool stopAtNul) {
  std::vector<std::string_view> lines;
  size_t end = stopAtNul ? content.find('\0') : std::string_view::npos;
  if (end == std::string_view::npos) end = content.size();
  const char* const text = content.data();
  size_t start = 0;
  while (start < end) {
    // The next line break is the nearer of the next LF and the next CR
    // (memchr finds each without looking at every byte in turn).
    const void* lf = std::memchr(text + start, '\n', end - start);
    const size_t lfAt = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text) : end;
    // CR is searched only up to the next LF, so a CR later in the text cannot be taken for this
    // line's break.
    const void* cr = std::memchr(text + start, '\r', lfAt - start);
    const size_t at = cr ? static_cast<size_t>(static_cast<const char*>(cr) - text) : lfAt;
    if (at == end) {
      lines.push_back(content.substr(start, end - start));  // the last line, without a break
      break;
    }
    lines.push_back(content.substr(start, at - start));
    // A CR directly followed by LF is one break; a break at the very end adds no empty line, so
    // "a\n" gives {"a"} while "a\n\n" gives {"a", ""}.
    start = at + (text[at] == '\r' && at + 1 < end && text[at + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::vector<std::string> SplitLines(const std::string& content, bool stopAtNul) {
  const std::vector<std::string_view> views = LineViews(content, stopAtNul);
  return std::vector<std::string>(views.begin(), views.end());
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

std::string LoadText(const std::string& path) {
  static const std::string bom = "\xEF\xBB\xBF";
  std::string content = files::ReadWholeFile(path);
  size_t start = 0;
  while (content.compare(start, bom.size(), bom) == 0) start += bom.size();
  content.erase(0, start);
  return content;
}

std::vector<std::string> LoadFromFile(const std::string& path) { return SplitLines(LoadText(path)); }

void SaveToFile(const std::string& path, const std::vector<std::string>& lines) {
  files::WriteFileAtomic(path, JoinLines(lines), {}, true);
}

}  // namespace textlines
