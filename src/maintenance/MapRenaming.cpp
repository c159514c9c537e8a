#include "maintenance/MapRenaming.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Text.h"

namespace maintenance {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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

  const std::string head = text::LocaleUpper(s.substr(0, l));
  const char c = s[l];
  if (IsAsciiLetter(c)) return RenamingStep{head + "-" + s.substr(l), true};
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
