#include "maintenance/MapRenaming.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "platform/Files.h"
#include "platform/Text.h"

namespace maintenance {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the character at `pos` takes the dash in front of it and stays,
// as a letter does. A non-ASCII character is a letter when the user's
// locale says so; one the locale cannot read is kept too, since nothing
// tells that it is not a letter and replacing it would lose it.
bool IsLetterAt(const std::string& s, size_t pos) {
  const char c = s[pos];
  if (static_cast<unsigned char>(c) < 0x80) return IsAsciiLetter(c);
  std::mbstate_t state{};
  wchar_t wc = 0;
  const size_t n = std::mbrtowc(&wc, s.data() + pos, s.size() - pos, &state);
  if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) return true;
  return std::iswalpha(static_cast<wint_t>(wc)) != 0;
}

// The byte just after the UTF-8 character that starts at `pos`, so that a
// non-ASCII letter is upper-cased or replaced as one character.
size_t CharEnd(const std::string& s, size_t pos) {
  const unsigned char lead = static_cast<unsigned char>(s[pos]);
  size_t length = 1;
  if ((lead & 0xE0) == 0xC0)
    length = 2;
  else if ((lead & 0xF0) == 0xE0)
    length = 3;
  else if ((lead & 0xF8) == 0xF0)
    length = 4;
  return std::min(s.size(), pos + length);
}

}  // namespace

std::optional<RenamingStep> NextRenamingStep(const std::string& name, const std::string& prefix) {
  if (prefix.empty() || !text::StartsWithText(name, prefix)) return std::nullopt;
  std::string s = name;
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  const size_t l = prefix.size();
  if (s.size() <= l) return std::nullopt;  // nothing after the prefix to put in form
  // Nothing but the extension after the prefix ("DM.ut2"): putting it in
  // form would take the extension away and the map out of every view.
  if (s.compare(l, std::string::npos, text::ExtractFileExt(s)) == 0) return std::nullopt;

  const std::string head = text::LocaleUpper(s.substr(0, l));
  const char c = s[l];
  if (IsLetterAt(s, l)) return RenamingStep{head + "-" + s.substr(l), true};
  if (c == '-') {
    if (l + 1 >= s.size()) return RenamingStep{head + "-", false};
    const size_t end = CharEnd(s, l + 1);
    return RenamingStep{head + "-" + text::LocaleUpper(s.substr(l + 1, end - l - 1)) + s.substr(end), false};
  }
  return RenamingStep{head + "-" + s.substr(CharEnd(s, l)), true};
}

std::vector<std::string> RenamingSteps(const std::string& name, const std::vector<std::string>& prefixes) {
  std::vector<std::string> steps;
  std::string current = name;
  for (const auto& prefix : prefixes) {
    while (auto step = NextRenamingStep(current, prefix)) {
      current = step->newName;
      steps.push_back(current);
      if (!step->testPrefixAgain) break;
    }
  }
  return steps;
}

bool RenameThroughTemp(const std::string& folder, const std::string& from, const std::string& to) {
  if (!text::IsBareFileName(from) || !text::IsBareFileName(to)) return false;
  const std::string temp = folder + "Temp-" + from;
  if (!files::RenameFile(folder + from, temp)) return false;
  if (files::RenameFile(temp, folder + to)) return true;
  files::RenameFile(temp, folder + from);  // never leave the map under its temporary name
  return false;
}

}  // namespace maintenance
