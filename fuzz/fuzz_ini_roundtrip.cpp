// An INI file from a stranger is read, one value is changed, the file is
// written and read back: the new value is there and every other key of
// every section reads as before.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/IniFile.h"
#include "platform/TextLines.h"

namespace {

const std::string kBlanks(" \t\0", 3);

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

// Makes a name or value one that a profile writer can store on one line
// and read back as given: no line breaks or NULs, no blanks around it, and
// none of the characters that would make the line mean something else.
std::string Storable(std::string s, const std::string& banned, const std::string& bannedFirst, const char* fallback) {
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == '\0' || banned.find(c) != std::string::npos) c = '_';
  s = Trim(s);
  if (!s.empty() && bannedFirst.find(s.front()) != std::string::npos) s.front() = '_';
  return s.empty() ? fallback : s;
}

// The section names of the text, as a reader that knows nothing of the
// class sees them; a name it gets wrong is only a name not compared.
std::vector<std::string> SectionNames(const std::string& content) {
  std::vector<std::string> names;
  for (const auto& line : textlines::SplitLines(content, false)) {
    const std::string t = Trim(line);
    if (t.empty() || t.front() != '[') continue;
    const size_t close = t.find(']');
    names.push_back(Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
  }
  return names;
}

bool SameAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::string section = Storable(provider.ConsumeRandomLengthString(32), "]", "", "S");
  const std::string key = Storable(provider.ConsumeRandomLengthString(32), "=", "[;", "K");
  std::string value = Storable(provider.ConsumeRandomLengthString(64), "", "", "");
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value.front() = '_';  // a quoted value reads back without its quotes
  const std::string content = provider.ConsumeRemainingBytesAsString();

  const std::string path = fuzzsupport::Scratch() + "input.ini";
  fuzzsupport::WriteBytes(path, content);
  const ini::IniFile before(path);
  ini::IniFile changed(path);
  changed.WriteString(section, key, value);
  changed.UpdateFile();
  const ini::IniFile after(path);

  FUZZ_CHECK(after.ReadString(section, key, "\x01") == value, section + "/" + key + " does not read back");
  FUZZ_CHECK(after.ValueExists(section, key), section + "/" + key);

  std::vector<std::string> sections = SectionNames(content);
  sections.push_back(section);
  for (const auto& name : sections) {
    const std::vector<std::string> keysBefore = before.ReadSection(name);
    std::vector<std::string> keysAfter = after.ReadSection(name);
    if (SameAscii(Trim(name), section)) {
      // The changed section: the same keys, and the new one at the end when
      // it was not there.
      if (!before.ValueExists(section, key)) {
        FUZZ_CHECK(!keysAfter.empty() && SameAscii(keysAfter.back(), key), "new key not last in " + name);
        keysAfter.pop_back();
      }
    }
    FUZZ_CHECK(keysBefore == keysAfter, "keys of section " + name + " changed");
    for (const auto& k : keysBefore) {
      if (SameAscii(Trim(name), section) && SameAscii(Trim(k), key)) continue;
      FUZZ_CHECK(before.ReadString(name, k, "\x01") == after.ReadString(name, k, "\x01"),
                 "value of " + name + "/" + k + " changed");
    }
  }
  return 0;
}
