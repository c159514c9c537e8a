#pragma once
// The container every game package shares (maps, textures, sounds, code):
// the header, the name table and the import and export tables, read with
// every count and offset checked against the file's real length.
#include <cstdint>
#include <string>
#include <vector>

#include "mapinfo/ByteSource.h"
#include "mapinfo/Cursor.h"

namespace mapinfo {

struct ImportEntry {
  int32_t classPackage = 0, className = 0;  // name indexes
  int32_t outer = 0;                        // object reference
  int32_t objectName = 0;                   // name index
};

struct ExportEntry {
  int32_t classRef = 0, superRef = 0;  // object references
  int32_t outer = 0;                   // object reference; 0 is the package itself
  int32_t objectName = 0;              // name index
  uint32_t flags = 0;
  int32_t serialSize = 0, serialOffset = 0;  // the object's data
};

class Package {
 public:
  static constexpr uint32_t kHasStack = 0x02000000;

  // Reads the header and the tables; throws PackageError when the source
  // is not a package of a supported version or its tables are damaged.
  explicit Package(const ByteSource& source);

  const ByteSource& Source() const { return source_; }
  uint16_t Version() const { return version_; }
  // Unreal Tournament 2003's generation of the format (tagged structs,
  // material screenshots) rather than Unreal Tournament's.
  bool IsSecondGeneration() const { return version_ >= 100; }

  // The package's GUID as the game names downloaded copies: 32 upper-case
  // hex digits, empty for packages older than version 68, which have none.
  const std::string& Guid() const { return guid_; }
  int32_t Generations() const { return generations_; }

  const std::vector<ImportEntry>& Imports() const { return imports_; }
  const std::vector<ExportEntry>& Exports() const { return exports_; }
  // The name at an index; throws PackageError when it is out of range.
  const std::string& Name(int32_t index) const;
  // An object reference: > 0 an export, < 0 an import, 0 none.
  const ExportEntry* Export(int32_t ref) const;
  const ImportEntry* Import(int32_t ref) const;
  // The class name of an export ("" for a class itself).
  std::string ClassOf(const ExportEntry& e) const;
  std::string ClassOf(int32_t ref) const;
  // A cursor over the export's data, which must lie inside the file.
  Cursor Data(const ExportEntry& e) const;

 private:
  const ByteSource& source_;
  uint16_t version_ = 0;
  std::string guid_;
  int32_t generations_ = 0;
  std::vector<std::string> names_;
  std::vector<ImportEntry> imports_;
  std::vector<ExportEntry> exports_;
};

bool NameIs(const std::string& name, const char* expected);  // names ignore letter case

}  // namespace mapinfo
