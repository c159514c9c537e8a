#include "mapinfo/Package.h"

#include <strings.h>

namespace mapinfo {
namespace {

constexpr uint32_t kSignature = 0x9E2A83C1;
// Unreal Tournament loads packages from version 60 on; later engines changed
// the tables' encodings.
constexpr uint16_t kOldestVersion = 60, kNewestVersion = 150;
constexpr int32_t kMostGenerations = 4096;

// Checks that `count` entries of at least `smallest` bytes each can fit
// between the table's offset and the end of the file.
void CheckTable(const ByteSource& source, int32_t count, int32_t offset, uint64_t smallest, const char* what) {
  if (count < 0 || offset < 0 || static_cast<uint64_t>(offset) > source.Size())
    throw PackageError(std::string("damaged ") + what + " table");
  if (static_cast<uint64_t>(count) * smallest > source.Size() - static_cast<uint64_t>(offset))
    throw PackageError(std::string(what) + " count beyond the file");
}

// Reads `count` entries of a table, each with `readOne`, from its offset on.
template <class Entry, class ReadOne>
void ReadTable(const ByteSource& source, int32_t offset, int32_t count, std::vector<Entry>& table, ReadOne readOne) {
  Cursor cursor(source, static_cast<uint64_t>(offset), source.Size());
  table.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) table.push_back(readOne(cursor));
}

}  // namespace

bool NameIs(const std::string& name, const char* expected) { return strcasecmp(name.c_str(), expected) == 0; }

Package::Package(const ByteSource& source) : source_(source) {
  Cursor header(source, 0, source.Size());
  if (source.Size() < 36 || header.U32() != kSignature) throw PackageError("not a game package");
  version_ = header.U16();
  header.U16();  // licensee
  if (version_ < kOldestVersion || version_ > kNewestVersion)
    throw PackageError("unsupported package version " + std::to_string(version_));
  header.U32();  // package flags
  const int32_t nameCount = header.I32(), nameOffset = header.I32();
  const int32_t exportCount = header.I32(), exportOffset = header.I32();
  const int32_t importCount = header.I32(), importOffset = header.I32();
  if (version_ >= 68) {
    // Four little-endian words, each written as eight hex digits: the name
    // the Cache gives a downloaded copy.
    static const char kHex[] = "0123456789ABCDEF";
    for (int word = 0; word < 4; ++word) {
      const uint32_t v = header.U32();
      for (int shift = 28; shift >= 0; shift -= 4) guid_ += kHex[(v >> shift) & 0xF];
    }
    generations_ = header.I32();
    if (generations_ < 0 || generations_ > kMostGenerations) throw PackageError("damaged header");
    header.Skip(static_cast<uint64_t>(generations_) * 8);
  }

  // The smallest entries: a name is an empty string and its flags; an
  // import three one-byte indexes and an outer; an export five one-byte
  // indexes, an outer and its flags.
  const bool prefixedNames = version_ >= 64;
  CheckTable(source, nameCount, nameOffset, 5, "name");
  CheckTable(source, importCount, importOffset, 7, "import");
  CheckTable(source, exportCount, exportOffset, 12, "export");

  ReadTable(source, nameOffset, nameCount, names_, [prefixedNames](Cursor& c) {
    std::string name = c.String(prefixedNames);
    c.U32();  // flags
    return name;
  });
  ReadTable(source, importOffset, importCount, imports_, [](Cursor& c) {
    ImportEntry e;
    e.classPackage = c.Compact();
    e.className = c.Compact();
    e.outer = c.I32();
    e.objectName = c.Compact();
    return e;
  });
  ReadTable(source, exportOffset, exportCount, exports_, [](Cursor& c) {
    ExportEntry e;
    e.classRef = c.Compact();
    e.superRef = c.Compact();
    e.outer = c.I32();
    e.objectName = c.Compact();
    e.flags = c.U32();
    e.serialSize = c.Compact();
    if (e.serialSize > 0) e.serialOffset = c.Compact();
    return e;
  });
}

const std::string& Package::Name(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= names_.size()) throw PackageError("name index out of range");
  return names_[static_cast<size_t>(index)];
}

const ExportEntry* Package::Export(int32_t ref) const {
  if (ref <= 0 || static_cast<size_t>(ref) > exports_.size()) return nullptr;
  return &exports_[static_cast<size_t>(ref) - 1];
}

const ImportEntry* Package::Import(int32_t ref) const {
  if (ref >= 0) return nullptr;
  const int64_t index = -static_cast<int64_t>(ref) - 1;
  if (static_cast<size_t>(index) >= imports_.size()) return nullptr;
  return &imports_[static_cast<size_t>(index)];
}

std::string Package::ClassOf(int32_t ref) const {
  if (const ImportEntry* i = Import(ref)) return Name(i->objectName);
  if (const ExportEntry* e = Export(ref)) return Name(e->objectName);
  return {};
}

std::string Package::ClassOf(const ExportEntry& e) const { return ClassOf(e.classRef); }

Cursor Package::Data(const ExportEntry& e) const {
  if (e.serialSize < 0 || e.serialOffset < 0 ||
      static_cast<uint64_t>(e.serialOffset) + static_cast<uint64_t>(e.serialSize) > source_.Size())
    throw PackageError("object data beyond the end of the file");
  const uint64_t begin = static_cast<uint64_t>(e.serialOffset);
  return Cursor(source_, begin, begin + static_cast<uint64_t>(e.serialSize));
}

}  // namespace mapinfo
