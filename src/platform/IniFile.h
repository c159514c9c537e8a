#pragma once
// An INI file with the rules of the Windows profile functions: section and
// key names compare without regard to ASCII case, keys keep file order, an
// absent key reads as the caller's default, a value is read up to 2047
// characters, a write replaces a value in place or appends the key at the
// end of its section (creating section and file when missing), and a
// section exists only while it holds a key.
//
// The file is read once when the object is made and kept in memory; changes
// reach the disk at UpdateFile(), which replaces the file atomically. An
// operation on thousands of keys therefore writes the file once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NoCaseIndex.h"

namespace ini {

class IniFile {
 public:
  // Reads the file when it exists; a missing or unreadable file is empty.
  explicit IniFile(std::string path);

  const std::string& Path() const { return path_; }
  bool FileExisted() const { return existed_; }
  // The system's reason when the file exists but could not be read; empty
  // otherwise. Such a file reads as empty and is never written over.
  const std::string& ReadError() const { return readError_; }
  // For a file that does not exist yet: its content becomes this text
  // instead of nothing, and reaches the disk with the first UpdateFile().
  // An existing or unreadable file is left as it is.
  void StartFrom(std::string text);

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  bool SectionExists(const std::string& section) const;
  // The key names of a section in file order (empty when it is missing).
  std::vector<std::string> ReadSection(const std::string& section) const;
  // The same keys, each with the value ReadString gives it (nullopt where
  // it would give the caller's default), in one pass over the section.
  struct KeyValue {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<KeyValue> ReadSectionValues(const std::string& section) const;
  // The same as views into this object's own storage, for a pass over a
  // large section without a copy of each key. They stay valid through
  // removals and are spoilt by the next write.
  struct KeyValueView {
    std::string_view name;
    std::optional<std::string_view> value;
  };
  std::vector<KeyValueView> ReadSectionViews(const std::string& section) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  // Removes the key's line; false when there was no such key.
  bool DeleteKey(const std::string& section, std::string_view key);
  // DeleteKey of each key in turn, the look-ups overlapped; the number of
  // lines removed.
  size_t DeleteKeys(const std::string& section, const std::vector<std::string_view>& keys);

  // Writes the file when something changed. Throws files::FileError with
  // "Unable to write to <path>" when it cannot be written.
  void UpdateFile();

  // The file's text as it would be written now.
  std::string Serialize() const;

 private:
  static constexpr uint32_t kNone = nocase::Index::kNone;
  // A line of a section. Lines read from the file point into its text,
  // kept once; a key written since holds its name and value in owned_.
  // Entries own nothing, so a file of many keys frees at once.
  struct Entry {
    uint32_t rawOffset = 0, rawLength = 0;  // the line as read
    uint32_t nameOffset = 0, nameLength = 0;
    uint32_t valueOffset = 0, valueLength = 0;
    uint32_t owned = kNone;     // index in owned_ once written
    uint32_t nextSame = kNone;  // the next line of the same key
    bool isKey = false;
    bool hasValue = false;
    bool deleted = false;
    bool repeated = false;  // an earlier line of the file has the same key
  };
  struct OwnedLine {
    std::string name, value;
  };
  struct Section {
    std::string header;  // the "[Name]" line as read, empty for text before any section
    std::string name;
    std::vector<Entry> entries;
    size_t liveKeys = 0;
    nocase::Index index;  // key -> its live lines, first and last
  };

  std::string_view Name(const Entry& e) const {
    return e.owned != kNone ? std::string_view(owned_[e.owned].name)
                            : std::string_view(text_).substr(e.nameOffset, e.nameLength);
  }
  std::string_view Value(const Entry& e) const {
    return e.owned != kNone ? std::string_view(owned_[e.owned].value)
                            : std::string_view(text_).substr(e.valueOffset, e.valueLength);
  }
  std::string_view SectionName(uint32_t i) const { return sections_[i].name; }
  void AddSectionName();  // of the section just added
  Section* FindSection(const std::string& name);
  const Section* FindSection(const std::string& name) const;
  const Entry* FindKey(const std::string& section, std::string_view key) const;
  Entry* FindKey(const std::string& section, std::string_view key);
  void Parse(std::string content);
  // Removes the first live line of the key (trimmed, with its hash).
  bool DeleteLine(Section& sec, std::string_view key, uint32_t hash);

  std::string path_;
  bool existed_ = false;
  bool modified_ = false;
  bool hadBom_ = false;
  std::string readError_;
  std::string text_;  // the file as read, without its byte-order marks
  std::vector<OwnedLine> owned_;
  std::vector<Section> sections_;
  nocase::Index sectionIndex_;  // name -> the first section of that name
};

// Parses an integer as the profile readers do: optional sign, decimal
// digits, or hexadecimal after "0x" or "$"; surrounding blanks allowed.
bool ParseInteger(const std::string& text, int32_t& value);

}  // namespace ini
