/*
 * Plain helpers with no state of their own: byte-wise ASCII case folding and comparison, locale
 * upper-casing through wide characters, and splitting of paths and delimited text. The locale
 * functions follow whatever LC_CTYPE and LC_COLLATE the process has set.
 */
#include "platform/Text.h"

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace text {

// Folds a copy in place, so every byte outside a-z, including each byte of a multi-byte UTF-8
// character, passes unchanged.
std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

static char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Unequal lengths end the comparison at once; otherwise each byte pair is compared after ASCII
// folding, so "Data.PAK" matches "data.pak".
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool StartsWithText(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (LowerAscii(s[i]) != LowerAscii(prefix[i])) return false;
  return true;
}

// Converts through wide characters so that the locale's case table applies
// to every letter; bytes that do not decode are kept as they are.
std::string LocaleUpper(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  std::mbstate_t in{};
  const char* p = s.data();
  size_t left = s.size();
  while (left > 0) {
    wchar_t wc = 0;
    // n is the byte count of this character; (size_t)-1 marks an invalid sequence, (size_t)-2 one
    // cut off by the end of the string.
    size_t n = std::mbrtowc(&wc, p, left, &in);
    if (n == 0) n = 1;  // an embedded NUL
    if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) {
      unsigned char c = static_cast<unsigned char>(*p);
      out.push_back(static_cast<char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c));
      in = std::mbstate_t{};
      ++p;
      --left;
      continue;
    }
    char buf[MB_LEN_MAX];
    // Each upper-case character is encoded alone with a fresh state; if it cannot be encoded, the
    // original bytes are kept, so byte length changes only where a letter's upper case encodes
    // differently.
    std::mbstate_t st{};
    size_t m = std::wcrtomb(buf, static_cast<wchar_t>(std::towupper(static_cast<wint_t>(wc))), &st);
    if (m == static_cast<size_t>(-1))
      out.append(p, n);
    else
      out.append(buf, m);
    p += n;
    left -= n;
  }
  return out;
}

bool LocaleContainsText(const std::string& haystack, const std::string& needle) {
  // An empty needle is found in any text.
  if (needle.empty()) return true;
  return LocaleUpper(haystack).find(LocaleUpper(needle)) != std::string::npos;
}

int LocaleCompare(const std::string& a, const std::string& b) { return std::strcoll(a.c_str(), b.c_str()); }

std::string ExtractFileExt(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  size_t delim = name.find_last_of("/\\");
  // A dot inside a folder name does not count: "dir.v2/readme" gives "", while "a.tar.gz" gives
  // ".gz".
  if (delim != std::string::npos && delim > dot) return {};
  return name.substr(dot);
}

std::string ExtractFileName(const std::string& path) {
  size_t delim = path.find_last_of("/\\");
  return delim == std::string::npos ? path : path.substr(delim + 1);
}

std::string ExtractFilePath(const std::string& path) {
  size_t delim = path.find_last_of("/\\");
  return delim == std::string::npos ? std::string() : path.substr(0, delim + 1);
}

std::string IncludeTrailingDelimiter(const std::string& folder) {
  // Only '/' is checked; an empty folder becomes "/".
  if (!folder.empty() && folder.back() == kPathDelimiter) return folder;
  return folder + kPathDelimiter;
}

// Every separator yields a part, so "a,,b" gives {"a", "", "b"} and an empty string gives one
// empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t pos = s.find(sep, start);
    if (pos == std::string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

bool IsBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The four-character constructor keeps the NUL in the set; a plain literal would end before it.
  return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

}  // namespace text
