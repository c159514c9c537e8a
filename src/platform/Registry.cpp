/*
 * Parses a Wine registry file once into a map from normalised key path to lower-cased value names
 * and their text values, and answers look-ups from that map. Load joins continued lines, reads
 * [key] headers and keeps string values, quoted or typed as str(n):"...". It skips numbers, binary
 * data, comments and lines outside any key. MapPath turns a drive-letter path into a path under
 * the prefix's dosdevices links, or under drive_c.
 */
#include "platform/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

namespace registry {
namespace {

// Decodes a quoted registry string starting after its opening quote; returns
// the position after the closing quote, or npos when the string is unclosed.
size_t ReadQuoted(const std::string& line, size_t pos, std::string& out) {
  // A backslash as the last character is kept as is; any other unknown escaped character stands
  // for itself, so \" gives a quote inside the string.
  out.clear();
  while (pos < line.size()) {
    char c = line[pos++];
    if (c == '"') return pos;
    if (c != '\\' || pos >= line.size()) {
      out.push_back(c);
      continue;
    }
    char e = line[pos++];
    switch (e) {
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case '0': out.push_back('\0'); break;
      case 'x': {
        // \xHHHH: a UTF-16 code unit; written out as UTF-8.
        unsigned v = 0;
        int n = 0;
        while (n < 4 && pos < line.size() && std::isxdigit(static_cast<unsigned char>(line[pos]))) {
          v = v * 16 + static_cast<unsigned>(std::stoi(std::string(1, line[pos]), nullptr, 16));
          ++pos;
          ++n;
        }
        // Up to four hex digits are encoded as one to three UTF-8 bytes: \x00e9 gives 0xE9, which
        // is below 0x800, so the two bytes 0xC3 0xA9 are written.
        if (v < 0x80) {
          out.push_back(static_cast<char>(v));
        } else if (v < 0x800) {
          out.push_back(static_cast<char>(0xC0 | (v >> 6)));
          out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        } else {
          out.push_back(static_cast<char>(0xE0 | (v >> 12)));
          out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
          out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        }
        break;
      }
      default: out.push_back(e); break;
    }
  }
  return std::string::npos;
}

std::string NormaliseKey(std::string key) {
  key = text::AsciiLower(key);
  while (!key.empty() && key.front() == '\\') key.erase(0, 1);
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

}  // namespace

WineRegistry::WineRegistry(std::string prefix) : prefix_(std::move(prefix)) {
  Load(text::IncludeTrailingDelimiter(prefix_) + "system.reg");
}

WineRegistry::WineRegistry(std::string prefix, const std::string& registryFile) : prefix_(std::move(prefix)) {
  Load(registryFile);
}

std::string WineRegistry::DefaultPrefix() {
  // An empty WINEPREFIX counts as unset; without HOME the prefix is /.wine.
  if (const char* p = std::getenv("WINEPREFIX"); p && *p) return AbsolutePrefix(p);
  const char* home = std::getenv("HOME");
  return AbsolutePrefix(std::string(home ? home : "") + "/.wine");
}

std::string WineRegistry::AbsolutePrefix(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(prefix, ec);
  // On failure the prefix is returned as given.
  return ec ? prefix : full.lexically_normal().string();
}

void WineRegistry::Load(const std::string& file) {
  std::vector<std::string> lines;
  try {
    // A missing or unreadable file leaves keys_ empty, so every look-up reports no key.
    if (!files::FileExists(file)) return;
    lines = textlines::LoadFromFile(file);
  } catch (const files::FileError&) {
    return;
  }
  std::map<std::string, std::string>* current = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // A value may run on over lines that end with a backslash.
    while (!line.empty() && line.back() == '\\' && i + 1 < lines.size() && line.find('=') != std::string::npos) {
      line.pop_back();
      std::string next = lines[++i];
      size_t b = next.find_first_not_of(" \t");
      line += b == std::string::npos ? std::string() : next.substr(b);
    }
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      size_t close = line.rfind(']');
      // A header with no closing bracket drops the values that follow it until the next good
      // header.
      if (close == std::string::npos) {
        current = nullptr;
        continue;
      }
      std::string raw = line.substr(1, close - 1), key;
      // Key names double their backslashes.
      for (size_t k = 0; k < raw.size(); ++k) {
        if (raw[k] == '\\' && k + 1 < raw.size() && raw[k + 1] == '\\') ++k;
        key.push_back(raw[k]);
      }
      // A header creates its key even when no value follows, so ReadString finds the key.
      current = &keys_[NormaliseKey(key)];
      continue;
    }
    // Values before the first header belong to no key and are skipped.
    if (!current) continue;
    std::string name, value;
    size_t pos;
    // @ is the key's default value, stored under the empty name.
    if (line[0] == '@') {
      pos = 1;
    } else if (line[0] == '"') {
      pos = ReadQuoted(line, 1, name);
      if (pos == std::string::npos) continue;
    } else {
      continue;
    }
    if (pos >= line.size() || line[pos] != '=') continue;
    ++pos;
    if (pos < line.size() && line[pos] == '"') {
      if (ReadQuoted(line, pos + 1, value) == std::string::npos) continue;
    } else if (line.compare(pos, 4, "str(") == 0) {
      size_t q = line.find(":\"", pos);
      if (q == std::string::npos || ReadQuoted(line, q + 2, value) == std::string::npos) continue;
    } else {
      continue;  // numbers and binary values are not text
    }
    (*current)[text::AsciiLower(name)] = value;
  }
}

Lookup WineRegistry::ReadString(const std::string& keyIn, const std::string& valueName) const {
  Lookup result;
  std::string key = NormaliseKey(keyIn);
  auto it = keys_.find(key);
  if (it == keys_.end()) {
    // A key that only has sub-keys exists as well.
    auto sub = keys_.lower_bound(key + "\\");
    result.keyExists = sub != keys_.end() && sub->first.compare(0, key.size() + 1, key + "\\") == 0;
    return result;
  }
  result.keyExists = true;
  auto v = it->second.find(text::AsciiLower(valueName));
  if (v != it->second.end()) result.value = v->second;
  return result;
}

std::string WineRegistry::MapPath(const std::string& windowsPath) const {
  if (windowsPath.size() < 2 || windowsPath[1] != ':' || !std::isalpha(static_cast<unsigned char>(windowsPath[0])))
    return windowsPath;
  std::string prefix = text::IncludeTrailingDelimiter(prefix_);
  // C:\UT2003 becomes prefix/dosdevices/c:/UT2003, or prefix/drive_c/UT2003 when that link is
  // missing; for any other missing drive the path comes back unchanged.
  char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
  std::string root = prefix + "dosdevices/" + drive + ":";
  if (!files::DirectoryExists(root)) {
    if (drive != 'c' || !files::DirectoryExists(prefix + "drive_c")) return windowsPath;
    root = prefix + "drive_c";
  }
  std::string rest = windowsPath.substr(2);
  for (char& c : rest)
    if (c == '\\') c = '/';
  // A drive-relative path such as C:foo still gets a separator, giving root/foo.
  if (!rest.empty() && rest.front() != '/') rest.insert(rest.begin(), '/');
  return root + rest;
}

}  // namespace registry
