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

const std::string kBom = "\xEF\xBB\xBF";

// NUL bytes count as blanks: a file padded with them (a write cut short)
// still shows its sections and keys. Runs on views, so that reading a whole
// file makes no copy of each part of each line (tested byte by byte: it
// runs four times a line).
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  if (b == e) return {};
  while (IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

// The profile readers drop one pair of matching quotes around a value.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// What ReadString gives for a value: cut at a NUL byte, as a C string is,
// and at the profile readers' length.
std::string_view ReadableValue(std::string_view value) {
  return value.substr(0, std::min({value.find('\0'), value.size(), kMaxValueLength}));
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

void IniFile::StartFrom(std::string text) {
  if (existed_ || !readError_.empty()) return;
  Parse(std::move(text));
  modified_ = true;
}

void IniFile::Parse(std::string content) {
  // An editor that added a byte-order mark to a file that had one already
  // leaves several; all of them go, or the first section would not be seen.
  size_t start = 0;
  while (content.compare(start, kBom.size(), kBom) == 0) start += kBom.size();
  // Lines are held as 32-bit offsets into the text.
  if (content.size() - start >= kNone) throw files::FileError(path_ + ": the file is too large");
  hadBom_ = start > 0;
  content.erase(0, start);
  text_ = std::move(content);
  owned_.clear();
  sections_.clear();
  sectionIndex_ = nocase::Index{};
  sections_.push_back(Section{});  // lines before the first section
  const std::string_view text(text_);
  auto offset = [&](std::string_view part) {
    return part.empty() ? 0u : static_cast<uint32_t>(part.data() - text.data());
  };
  // A NUL byte does not end the text here: what follows it is kept and
  // written back like any other line.
  const std::vector<std::string_view> lines = textlines::LineViews(text, false);
  // Each section's room, made once: at most as many keys as it has lines
  // (the lines before the first section hold none).
  std::vector<size_t> sectionLines(1, 0);
  for (std::string_view line : lines) {
    const std::string_view t = TrimView(line);
    if (!t.empty() && t.front() == '[')
      sectionLines.push_back(0);
    else
      ++sectionLines.back();
  }
  sections_.reserve(sectionLines.size());
  for (std::string_view line : lines) {
    const std::string_view t = TrimView(line);
    if (!t.empty() && t.front() == '[') {
      size_t close = t.find(']');
      Section s;
      s.header = std::string(line);
      s.name = std::string(TrimView(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      s.entries.reserve(sectionLines[sections_.size()]);
      s.index.Reserve(sectionLines[sections_.size()]);
      sections_.push_back(std::move(s));
      AddSectionName();
      continue;
    }
    Entry e;
    e.rawOffset = offset(line);
    e.rawLength = static_cast<uint32_t>(line.size());
    Section& sec = sections_.back();
    std::string_view name;
    if (!t.empty() && t.front() != ';' && !sec.header.empty()) {
      const size_t eq = t.find('=');
      name = eq == std::string_view::npos ? t : TrimView(t.substr(0, eq));  // a key may have no value
      if (!name.empty() && eq != std::string_view::npos) {
        const std::string_view value = Unquote(TrimView(t.substr(eq + 1)));
        e.valueOffset = offset(value);
        e.valueLength = static_cast<uint32_t>(value.size());
        e.hasValue = true;
      }
    }
    if (!name.empty()) {
      e.isKey = true;
      e.nameOffset = offset(name);
      e.nameLength = static_cast<uint32_t>(name.size());
      const uint32_t at = static_cast<uint32_t>(sec.entries.size());
      nocase::Index::Slot& keyLines =
          sec.index.FindOrAdd(name, nocase::Hash(name), [&](uint32_t i) { return Name(sec.entries[i]); });
      if (keyLines.first == kNone) {
        keyLines.first = keyLines.last = at;
      } else {
        e.repeated = true;
        sec.entries[keyLines.last].nextSame = at;
        keyLines.last = at;
      }
      ++sec.liveKeys;
    }
    sec.entries.push_back(e);
  }
}

void IniFile::AddSectionName() {
  const uint32_t at = static_cast<uint32_t>(sections_.size() - 1);
  const std::string_view name = sections_[at].name;
  nocase::Index::Slot& same =
      sectionIndex_.FindOrAdd(name, nocase::Hash(name), [this](uint32_t i) { return SectionName(i); });
  if (same.first == kNone) same.first = same.last = at;  // a later section of the same name is not read
}

IniFile::Section* IniFile::FindSection(const std::string& name) {
  return const_cast<Section*>(static_cast<const IniFile*>(this)->FindSection(name));
}

const IniFile::Section* IniFile::FindSection(const std::string& name) const {
  const std::string_view n = TrimView(name);
  const nocase::Index::Slot* same =
      sectionIndex_.Find(n, nocase::Hash(n), [this](uint32_t i) { return SectionName(i); });
  return same ? &sections_[same->first] : nullptr;
}

const IniFile::Entry* IniFile::FindKey(const std::string& section, std::string_view key) const {
  const Section* sec = FindSection(section);
  if (!sec) return nullptr;
  const std::string_view k = TrimView(key);
  const nocase::Index::Slot* lines =
      sec->index.Find(k, nocase::Hash(k), [&](uint32_t i) { return Name(sec->entries[i]); });
  return lines ? &sec->entries[lines->first] : nullptr;
}

IniFile::Entry* IniFile::FindKey(const std::string& section, std::string_view key) {
  return const_cast<Entry*>(static_cast<const IniFile*>(this)->FindKey(section, key));
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const Entry* e = FindKey(section, key);
  if (!e || !e->hasValue) return def;
  return std::string(ReadableValue(Value(*e)));
}

std::vector<IniFile::KeyValueView> IniFile::ReadSectionViews(const std::string& section) const {
  std::vector<KeyValueView> keys;
  const Section* sec = FindSection(section);
  if (!sec) return keys;
  keys.reserve(sec->liveKeys);
  for (const auto& e : sec->entries) {
    if (!e.isKey || e.deleted) continue;
    KeyValueView kv;
    kv.name = Name(e);
    // A repeated key reads as its first line still there, as ReadString
    // gives it; any other line is its key's first.
    const Entry* first = &e;
    if (e.repeated) {
      const nocase::Index::Slot* lines =
          sec->index.Find(kv.name, nocase::Hash(kv.name), [&](uint32_t i) { return Name(sec->entries[i]); });
      if (lines) first = &sec->entries[lines->first];
    }
    if (first->hasValue) kv.value = ReadableValue(Value(*first));
    keys.push_back(kv);
  }
  return keys;
}

std::vector<IniFile::KeyValue> IniFile::ReadSectionValues(const std::string& section) const {
  const std::vector<KeyValueView> views = ReadSectionViews(section);
  std::vector<KeyValue> keys;
  keys.reserve(views.size());
  for (const KeyValueView& kv : views) {
    keys.push_back(KeyValue{std::string(kv.name), std::nullopt});
    if (kv.value) keys.back().value = std::string(*kv.value);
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
    if (e.isKey && !e.deleted) keys.emplace_back(Name(e));
  return keys;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  modified_ = true;
  if (Entry* e = FindKey(section, key)) {
    // The line is written again from its name and the new value.
    if (e->owned == kNone) {
      owned_.push_back(OwnedLine{std::string(Name(*e)), value});
      e->owned = static_cast<uint32_t>(owned_.size() - 1);
    } else {
      owned_[e->owned].value = value;
    }
    e->hasValue = true;
    return;
  }
  Section* sec = FindSection(section);
  if (!sec) {
    Section s;
    s.name = Trim(section);
    s.header = "[" + s.name + "]";
    sections_.push_back(std::move(s));
    AddSectionName();
    sec = &sections_.back();
  }
  // After the section's last key, before any blank or comment lines that end it.
  uint32_t pos = static_cast<uint32_t>(sec->entries.size());
  while (pos > 0 && !sec->entries[pos - 1].isKey) --pos;
  Entry e;
  e.isKey = true;
  e.hasValue = true;
  owned_.push_back(OwnedLine{Trim(key), value});
  e.owned = static_cast<uint32_t>(owned_.size() - 1);
  sec->entries.insert(sec->entries.begin() + static_cast<long>(pos), e);
  if (pos + 1 != sec->entries.size()) {
    // Entries after the insertion point moved: renumber what points at them.
    auto shift = [pos](uint32_t& line) {
      if (line != kNone && line >= pos) ++line;
    };
    for (Entry& other : sec->entries) shift(other.nextSame);
    sec->index.ForEach([&](nocase::Index::Slot& lines) {
      shift(lines.first);
      shift(lines.last);
    });
  }
  const std::string_view name = owned_.back().name;
  nocase::Index::Slot& lines =
      sec->index.FindOrAdd(name, nocase::Hash(name), [&](uint32_t i) { return Name(sec->entries[i]); });
  lines.first = lines.last = pos;
  ++sec->liveKeys;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool IniFile::DeleteKey(const std::string& section, std::string_view key) {
  Section* sec = FindSection(section);
  if (!sec) return false;
  const std::string_view k = TrimView(key);
  return DeleteLine(*sec, k, nocase::Hash(k));
}

size_t IniFile::DeleteKeys(const std::string& section, const std::vector<std::string_view>& keys) {
  Section* sec = FindSection(section);
  if (!sec) return 0;
  // Thousands of keys do not fit the processor's caches: with the hashes
  // taken first, the table slot of a key further ahead and the line its
  // slot points at for a nearer one are loaded while a key is removed.
  constexpr size_t kAhead = 16;
  std::vector<std::string_view> trimmed(keys.size());
  std::vector<uint32_t> hashes(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    trimmed[i] = TrimView(keys[i]);
    hashes[i] = nocase::Hash(trimmed[i]);
  }
  size_t removed = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i + kAhead < keys.size()) sec->index.Prefetch(hashes[i + kAhead]);
    if (i + kAhead / 2 < keys.size()) {
      const nocase::Index::Slot* home = sec->index.Home(hashes[i + kAhead / 2]);
      if (home && home->first != kNone) __builtin_prefetch(&sec->entries[home->first]);
    }
    if (DeleteLine(*sec, trimmed[i], hashes[i])) ++removed;
  }
  return removed;
}

bool IniFile::DeleteLine(Section& sec, std::string_view key, uint32_t hash) {
  nocase::Index::Slot* lines = sec.index.Find(key, hash, [&](uint32_t i) { return Name(sec.entries[i]); });
  if (!lines) return false;
  Entry& e = sec.entries[lines->first];
  e.deleted = true;
  if (e.nextSame == kNone)
    sec.index.Erase(lines);
  else
    lines->first = e.nextSame;
  --sec.liveKeys;
  modified_ = true;
  return true;
}

std::string IniFile::Serialize() const {
  // Every line followed by CR LF, written straight into one text.
  size_t total = kBom.size();
  for (const auto& sec : sections_) {
    total += sec.header.size() + 2;
    for (const auto& e : sec.entries)
      total += (e.owned != kNone ? owned_[e.owned].name.size() + owned_[e.owned].value.size() + 1 : e.rawLength) + 2;
  }
  std::string out;
  out.reserve(total);
  if (hadBom_) out += kBom;
  const std::string_view text(text_);
  for (const auto& sec : sections_) {
    if (!sec.header.empty()) out.append(sec.header).append("\r\n");
    for (const auto& e : sec.entries) {
      if (e.deleted) continue;
      if (e.owned != kNone)
        out.append(owned_[e.owned].name).append("=").append(owned_[e.owned].value);
      else
        out.append(text.substr(e.rawOffset, e.rawLength));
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
