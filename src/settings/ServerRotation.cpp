/*
 * Reads and rewrites a game type's map rotation inside the main INI's raw text. The text is split
 * into lines that keep their own breaks, so that unrelated lines can be copied back unchanged.
 * SectionOf and MainIniPath choose the section and the file. ReadRotation collects the maps of
 * that section. WriteRotation builds a new block of rotation keys and splices it in where the old
 * keys were. WriteRotationFile wraps that with the read, a .bak copy of the old text and an atomic
 * replace.
 */
#include "settings/ServerRotation.h"

#include <sys/stat.h>

#include <cctype>

#include "platform/Files.h"
#include "settings/GameEnvironment.h"

namespace rotation {

namespace {

// Writing text and then end gives back the original bytes; end is empty only for a last line
// without a break.
struct Line {
  std::string_view text, end;  // the line and its own line break
};

// CR LF counts as one break, and a lone CR or LF as one each: "a\r\nb\nc" gives ("a","\r\n"),
// ("b","\n"), ("c",""). Empty text gives no lines, and a final break adds no empty line.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t brk = text.find_first_of("\r\n", pos);
    if (brk == std::string_view::npos) {
      lines.push_back({text.substr(pos), {}});
      break;
    }
    const size_t endLength = text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? 2 : 1;
    lines.push_back({text.substr(pos, brk - pos), text.substr(brk, endLength)});
    pos = brk + endLength;
  }
  return lines;
}

// This is an ASCII case-insensitive comparison. The unsigned char cast keeps tolower defined for
// bytes above 127.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The whole line must be bracketed, so a header with leading spaces or trailing text reads as an
// ordinary line.
bool IsHeader(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// A line without '=' gives an empty key, which callers skip.
std::string_view KeyOf(std::string_view line) {
  const size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

// "Maps[7]" gives 7; anything else nullopt.
std::optional<size_t> SlotOf(std::string_view key) {
  // At least 7 characters rules out "Maps[]". Leading zeros are accepted, so "Maps[07]" gives 7.
  // Once the value passes 1000 any further digit refuses the key, which keeps the number from
  // overflowing.
  if (key.size() < 7 || !SameText(key.substr(0, 5), "Maps[") || key.back() != ']') return std::nullopt;
  size_t slot = 0;
  for (const char c : key.substr(5, key.size() - 6)) {
    if (c < '0' || c > '9' || slot > 1000) return std::nullopt;
    slot = slot * 10 + static_cast<size_t>(c - '0');
  }
  return slot;
}

// Any of the three forms counts whatever the game, so a UT2003-style write also removes stray
// Maps[n] lines from the section.
bool IsRotationKey(std::string_view key) { return SameText(key, "Maps") || SameText(key, "MapNum") || SlotOf(key); }

// The lines of the section: [first, last) after its header; nullopt when
// the file has no such section.
std::optional<std::pair<size_t, size_t>> FindSection(const std::vector<Line>& lines, const std::string& section) {
  // The first header that matches wins, and its name is compared untrimmed. The range runs to the
  // next header or to the end of the text.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsHeader(lines[i].text) || !SameText(lines[i].text.substr(1, lines[i].text.size() - 2), section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !IsHeader(lines[end].text)) ++end;
    return std::make_pair(i + 1, end);
  }
  return std::nullopt;
}

std::string WithoutExtension(const std::string& name) {
  // "DM-Rankin.ut2" gives "DM-Rankin". A name without a dot comes back unchanged.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool EndsWithText(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && SameText(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}

}  // namespace

// game 0 reads the UT column and 1 the UT2003 one; any other value reads the UT2004 column. A null
// entry means that game has no list for the type, and the result is nullopt.
std::optional<std::string> SectionOf(int32_t game, const std::string& gameType) {
  // UT2004 keeps UT2003's sections and adds its own game types' lists.
  static const struct {
    const char* type;
    const char* ut;
    const char* ut2003;
    const char* ut2004;
  } kSections[] = {
      {"DM", "Botpack.TDMmaplist", "XInterface.MapListDeathMatch", "XInterface.MapListDeathMatch"},
      {"TDM", "Botpack.TDMmaplist", "XInterface.MapListTeamDeathMatch", "XInterface.MapListTeamDeathMatch"},
      {"CTF", "Botpack.CTFMapList", "XInterface.MapListCaptureTheFlag", "XInterface.MapListCaptureTheFlag"},
      {"DOM", "Botpack.DOMMapList", "XInterface.MapListDoubleDomination", "XInterface.MapListDoubleDomination"},
      {"AS", "Botpack.ASMapList", nullptr, "UT2k4Assault.ASMapList"},
      {"TDK", "Botpack.TDKMapList", nullptr, nullptr},
      {"BR", nullptr, "XInterface.MapListBombingRun", "XInterface.MapListBombingRun"},
      {"VCTF", nullptr, nullptr, "XInterface.MapListVehicleCTF"},
      {"ONS", nullptr, nullptr, "Onslaught.ONSMapListOnslaught"},
      {"LMS", nullptr, nullptr, "BonusPack.MapListLastManStanding"},
      {"MUT", nullptr, nullptr, "BonusPack.MapListMutant"},
      {"INV", nullptr, nullptr, "SkaarjPack.MapListSkaarjInvasion"},
  };
  for (const auto& s : kSections) {
    if (!SameText(s.type, gameType)) continue;
    const char* section = game == 0 ? s.ut : game == 1 ? s.ut2003 : s.ut2004;
    if (section) return std::string(section);
  }
  return std::nullopt;
}

std::string MainIniName(int32_t game) { return GameInfoOf(game).mainIni; }

std::string MainIniPath(int32_t game, const std::string& gameRoot, const std::string& home) {
  // The per-user copy must be a regular file. For UT the .utpg folder is tried before .loki/ut.
  // gameRoot is joined without a delimiter, so it must already end in one.
  if (!home.empty()) {
    const std::string base = home.back() == '/' ? home : home + "/";
    const std::vector<std::string> own =
        game == 0 ? std::vector<std::string>{".utpg/System/", ".loki/ut/System/"}
                  : std::vector<std::string>{std::string(GameInfoOf(game).userFolder) + "/System/"};
    for (const auto& folder : own) {
      struct stat st {};
      const std::string path = base + folder + MainIniName(game);
      if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
  }
  return gameRoot + "System/" + MainIniName(game);
}

std::vector<std::string> ReadRotation(std::string_view text, int32_t game, const std::string& section) {
  const std::vector<Line> lines = SplitLines(text);
  const auto range = FindSection(lines, section);
  std::vector<std::string> maps;
  if (!range) return maps;
  // Slots are filled by index and then collected in index order, with gaps closed: Maps[0]=A and
  // Maps[5]=B give {A, B}. Indexes of 32 and above are ignored.
  std::vector<std::string> slots(kUtSlots);
  for (size_t i = range->first; i < range->second; ++i) {
    const std::string_view key = KeyOf(lines[i].text);
    if (key.empty()) continue;
    const std::string value(lines[i].text.substr(key.size() + 1));
    if (game == 0) {
      // The engine reads the first line of a key; later copies are ignored.
      const auto slot = SlotOf(key);
      // A slot that is still empty can be filled by a later line.
      if (slot && *slot < kUtSlots && slots[*slot].empty()) slots[*slot] = value;
    } else if (SameText(key, "Maps") && !value.empty()) {
      maps.push_back(value);
    }
  }
  if (game == 0)
    for (const auto& m : slots)
      if (!m.empty()) maps.push_back(m);
  return maps;
}

bool WriteRotation(std::string& text, int32_t game, const std::string& section, const std::vector<std::string>& maps,
                   std::string& error) {
  // The check comes before anything is changed, so text is untouched on failure.
  if (game == 0 && maps.size() > kUtSlots) {
    error = "Unreal Tournament's rotation holds " + std::to_string(kUtSlots) + " maps; " + std::to_string(maps.size()) +
            " were given";
    return false;
  }
  const std::vector<Line> lines = SplitLines(text);
  // New lines end the way the file's first line does; CR LF in a new file.
  const std::string_view brk = !lines.empty() && !lines.front().end.empty() ? lines.front().end : "\r\n";
  std::string block;
  if (game == 0) {
    // All 32 slots are always written, the unused ones as "Maps[i]=", so older values are cleared.
    // ".unr" is added unless present in any case: "DM-Deck16" becomes "DM-Deck16.unr".
    for (size_t i = 0; i < kUtSlots; ++i) {
      std::string name = i < maps.size() ? maps[i] : std::string();
      if (!name.empty() && !EndsWithText(name, ".unr")) name += ".unr";
      block += "Maps[" + std::to_string(i) + "]=" + name;
      block += brk;
    }
  } else {
    for (const auto& m : maps) {
      // Any extension is dropped: "DM-Rankin.ut2" becomes "Maps=DM-Rankin".
      block += "Maps=" + WithoutExtension(m);
      block += brk;
    }
  }
  // MapNum is the last index: three maps give MapNum=2, and no maps give 0.
  block += "MapNum=" + std::to_string(maps.empty() ? 0 : maps.size() - 1);
  block += brk;

  std::string out;
  out.reserve(text.size() + block.size());
  const auto range = FindSection(lines, section);
  if (!range) {
    out = text;
    // Without this break, a last line lacking one would run straight into the new header.
    if (!lines.empty() && lines.back().end.empty()) out += brk;
    out += "[" + section + "]";
    out += brk;
    out += block;
    text = std::move(out);
    return true;
  }
  // The keys take the place of the first old one; in a section without
  // any, they come right after its header.
  bool placed = false;
  // Every rotation-key line inside the section is dropped, repeats included, and the block is
  // emitted once, where the first of them stood. Rotation keys in other sections are copied as
  // they are.
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool inSection = i >= range->first && i < range->second;
    if (inSection && IsRotationKey(KeyOf(lines[i].text))) {
      if (!placed) out += block;
      placed = true;
      continue;
    }
    out += lines[i].text;
    out += lines[i].end;
    // This test fires only right after the section's header. If the section holds no rotation
    // keys, the block goes there; a header at the very end of the file first gets a break.
    if (i + 1 == range->first && !placed) {
      bool hasKeys = false;
      for (size_t k = range->first; k < range->second; ++k) hasKeys = hasKeys || IsRotationKey(KeyOf(lines[k].text));
      if (!hasKeys) {
        if (lines[i].end.empty()) out += brk;
        out += block;
        placed = true;
      }
    }
  }
  text = std::move(out);
  return true;
}

bool WriteRotationFile(const std::string& path, int32_t game, const std::string& section,
                       const std::vector<std::string>& maps, std::string& error) {
  std::string text;
  try {
    text = files::ReadWholeFile(path);
  } catch (const files::FileError& e) {
    error = "Cannot read " + path + " (" + e.what() + "); the server rotation was not written.";
    return false;
  }
  // The unchanged text is kept for the .bak copy.
  const std::string before = text;
  if (!WriteRotation(text, game, section, maps, error)) return false;
  try {
    // The backup is written first; a throw there skips the replace, so the INI stays as it was.
    files::WriteRebuiltFile(path + ".bak", before);
    files::WriteFileAtomic(path, text);
  } catch (const files::FileError& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace rotation
