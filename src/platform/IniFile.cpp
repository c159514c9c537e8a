#include "platform/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

namespace ini {
namespace {

constexpr size_t kMaxValueLength = 2047;

const char kBlanks[] = {' ', '\t', '\0'};
const std::string kBlankSet(kBlanks, sizeof kBlanks);
const std::string kBom = "\xEF\xBB\xBF";

// NUL bytes count as blanks: a file padded with them (a write cut short)
// still shows its sections and keys.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(kBlankSet);
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(kBlankSet);
  return s.substr(b, e - b + 1);
}

// The same on a view, for the reading of a whole file without a copy of
// each part of each line.
std::string_view TrimView(std::string_view s) {
  size_t b = s.find_first_not_of(std::string_view(kBlanks, sizeof kBlanks));
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(std::string_view(kBlanks, sizeof kBlanks));
  return s.substr(b, e - b + 1);
}

// The profile readers drop one pair of matching quotes around a value.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// What ReadString gives for a value: cut at a NUL byte, as a C string is,
// and at the profile readers' length.
std::string ReadableValue(const std::string& value) {
  const std::string_view v(value.data(), std::min(value.find('\0'), value.size()));
  return std::string(v.substr(0, kMaxValueLength));
}

}  // namespace

bool ParseInteger(const std::string& textIn, int32_t& value) {
  std::string t = Trim(textIn);
  if (t.empty()) return false;
  bool negative = false;
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') {
    negative = t[i] == '-';
    ++i;
  }
  int base = 10;
  if (t.compare(i, 2, "0x") == 0 || t.compare(i, 2, "0X") == 0) {
    base = 16;
    i += 2;
  } else if (i < t.size() && t[i] == '$') {
    base = 16;
    i += 1;
  }
  if (i >= t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * base + d;
    if (v > 0xFFFFFFFFLL) return false;
  }
  if (negative) v = -v;
  if (base == 10 && (v > INT32_MAX || v < INT32_MIN)) return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  if (files::FileExists(path_)) {
    try {
      Parse(files::ReadWholeFile(path_));
      existed_ = true;
    } catch (const files::FileError& e) {
      // An unreadable file reads as an empty one, as the profile functions
      // do; writing it back is refused, since that would lose what it holds.
      readError_ = e.what();
    }
  }
  if (sections_.empty()) sections_.push_back(Section{});
}

void IniFile::Parse(const std::string& contentIn) {
  // An editor that added a byte-order mark to a file that had one already
  // leaves several; all of them go, or the first section would not be seen.
  size_t start = 0;
  while (contentIn.compare(start, kBom.size(), kBom) == 0) start += kBom.size();
  hadBom_ = start > 0;
  sections_.clear();
  sectionIndex_.clear();
  sections_.push_back(Section{});  // lines before the first section
  // A NUL byte does not end the text here: what follows it is kept and
  // written back like any other line.
  std::vector<std::string> lines = textlines::SplitLines(contentIn.substr(start), false);
  // Each section's room, made once: at most as many keys as it has lines
  // (the lines before the first section hold none).
  std::vector<size_t> sectionLines(1, 0);
  for (const auto& line : lines) {
    const std::string_view t = TrimView(line);
    if (!t.empty() && t.front() == '[')
      sectionLines.push_back(0);
    else
      ++sectionLines.back();
  }
  std::string lower;
  for (auto& line : lines) {
    const std::string_view t = TrimView(line);
    if (!t.empty() && t.front() == '[') {
      size_t close = t.find(']');
      Section s;
      s.header = line;
      s.name = std::string(TrimView(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      s.entries.reserve(sectionLines[sections_.size()]);
      s.index.reserve(sectionLines[sections_.size()]);
      sections_.push_back(std::move(s));
      sectionIndex_.emplace(text::AsciiLower(sections_.back().name), sections_.size() - 1);
      continue;
    }
    Entry e;
    Section& sec = sections_.back();
    if (!t.empty() && t.front() != ';' && !sec.header.empty()) {
      size_t eq = t.find('=');
      e.kind = Entry::Key;
      if (eq == std::string_view::npos) {
        e.name = std::string(t);  // a key without a value
      } else {
        e.name = std::string(TrimView(t.substr(0, eq)));
        e.value = std::string(Unquote(TrimView(t.substr(eq + 1))));
        e.hasValue = true;
      }
      if (e.name.empty()) e.kind = Entry::Other;
    }
    e.raw = std::move(line);
    if (e.kind == Entry::Key) {
      lower.assign(e.name);
      for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      KeyLines& sameKey = sec.index[lower];
      e.repeated = !sameKey.empty();
      sameKey.push_back(sec.entries.size());
      ++sec.liveKeys;
    }
    sec.entries.push_back(std::move(e));
  }
}

IniFile::Section* IniFile::FindSection(const std::string& name) {
  auto it = sectionIndex_.find(text::AsciiLower(Trim(name)));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const IniFile::Section* IniFile::FindSection(const std::string& name) const {
  auto it = sectionIndex_.find(text::AsciiLower(Trim(name)));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const IniFile::Entry* IniFile::FindKey(const std::string& section, const std::string& key) const {
  const Section* sec = FindSection(section);
  if (!sec) return nullptr;
  auto it = sec->index.find(text::AsciiLower(Trim(key)));
  if (it == sec->index.end() || it->second.empty()) return nullptr;
  return &sec->entries[it->second.front()];
}

IniFile::Entry* IniFile::FindKey(const std::string& section, const std::string& key) {
  return const_cast<Entry*>(static_cast<const IniFile*>(this)->FindKey(section, key));
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const Entry* e = FindKey(section, key);
  if (!e || !e->hasValue) return def;
  return ReadableValue(e->value);
}

std::vector<IniFile::KeyValue> IniFile::ReadSectionValues(const std::string& section) const {
  std::vector<KeyValue> keys;
  const Section* sec = FindSection(section);
  if (!sec) return keys;
  keys.reserve(sec->liveKeys);
  std::string lower;
  for (const auto& e : sec->entries) {
    if (e.kind != Entry::Key || e.deleted) continue;
    KeyValue kv;
    kv.name = e.name;
    // A repeated key reads as its first line still there, as ReadString
    // gives it; any other line is its key's first.
    const Entry* first = &e;
    if (e.repeated) {
      lower.assign(e.name);
      for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      auto it = sec->index.find(lower);
      if (it != sec->index.end() && !it->second.empty()) first = &sec->entries[it->second.front()];
    }
    if (first->hasValue) kv.value = ReadableValue(first->value);
    keys.push_back(std::move(kv));
  }
  return keys;
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
  const Entry* e = FindKey(section, key);
  int32_t v;
  if (!e || !e->hasValue || !ParseInteger(ReadString(section, key, ""), v)) return def;
  return v;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindKey(section, key) != nullptr;
}

bool IniFile::SectionExists(const std::string& section) const {
  const Section* sec = FindSection(section);
  return sec && sec->liveKeys > 0;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  const Section* sec = FindSection(section);
  if (!sec) return keys;
  keys.reserve(sec->liveKeys);
  for (const auto& e : sec->entries)
    if (e.kind == Entry::Key && !e.deleted) keys.push_back(e.name);
  return keys;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  modified_ = true;
  if (Entry* e = FindKey(section, key)) {
    e->value = value;
    e->hasValue = true;
    e->raw.clear();  // rewritten from name and value
    return;
  }
  Section* sec = FindSection(section);
  if (!sec) {
    Section s;
    s.name = Trim(section);
    s.header = "[" + s.name + "]";
    sections_.push_back(std::move(s));
    sectionIndex_.emplace(text::AsciiLower(sections_.back().name), sections_.size() - 1);
    sec = &sections_.back();
  }
  // After the section's last key, before any blank or comment lines that end it.
  size_t pos = sec->entries.size();
  while (pos > 0 && sec->entries[pos - 1].kind != Entry::Key) --pos;
  Entry e;
  e.kind = Entry::Key;
  e.name = Trim(key);
  e.value = value;
  e.hasValue = true;
  sec->entries.insert(sec->entries.begin() + static_cast<long>(pos), std::move(e));
  if (pos + 1 != sec->entries.size()) {
    // Entries after the insertion point moved: renumber their index slots.
    for (auto& kv : sec->index)
      kv.second.ForEach([pos](size_t& idx) {
        if (idx >= pos) ++idx;
      });
  }
  sec->index[text::AsciiLower(Trim(key))].push_back(pos);
  ++sec->liveKeys;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool IniFile::DeleteKey(const std::string& section, const std::string& key) {
  Section* sec = FindSection(section);
  if (!sec) return false;
  auto it = sec->index.find(text::AsciiLower(Trim(key)));
  if (it == sec->index.end() || it->second.empty()) return false;
  sec->entries[it->second.front()].deleted = true;
  it->second.pop_front();
  if (it->second.empty()) sec->index.erase(it);
  --sec->liveKeys;
  modified_ = true;
  return true;
}

std::string IniFile::Serialize() const {
  // Every line followed by CR LF, written straight into one text.
  size_t total = kBom.size();
  for (const auto& sec : sections_) {
    total += sec.header.size() + 2;
    for (const auto& e : sec.entries) total += e.raw.size() + e.name.size() + e.value.size() + 3;
  }
  std::string out;
  out.reserve(total);
  if (hadBom_) out += kBom;
  for (const auto& sec : sections_) {
    if (!sec.header.empty()) out.append(sec.header).append("\r\n");
    for (const auto& e : sec.entries) {
      if (e.deleted) continue;
      if (!e.raw.empty() || e.kind != Entry::Key)
        out += e.raw;
      else
        out.append(e.name).append("=").append(e.value);
      out += "\r\n";
    }
  }
  return out;
}

void IniFile::UpdateFile() {
  if (!modified_) return;
  if (!readError_.empty()) throw files::FileError("Unable to write to " + path_);
  files::WriteFileAtomic(path_, Serialize(), "Unable to write to " + path_);
  modified_ = false;
  existed_ = true;
}

}  // namespace ini
