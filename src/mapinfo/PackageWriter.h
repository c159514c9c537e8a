#pragma once
// Writes small game packages: the made-up maps of the demo game, and the
// packages the tests read back (whole or deliberately damaged).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mapinfo {

std::string EncodeCompact(int32_t value);
// A length-prefixed string with its NUL (8-bit text).
std::string EncodeString(const std::string& text);

class PackageWriter {
 public:
  explicit PackageWriter(uint16_t version) : version_(version) {}

  int32_t Name(const std::string& name);  // its index, added when new
  // The header's GUID: 16 bytes as stored (four little-endian words).
  void Guid(std::string bytes) { guid_ = std::move(bytes); }
  // An import; returns its (negative) object reference.
  int32_t Import(const std::string& classPackage, const std::string& className, int32_t outer,
                 const std::string& objectName);
  // An export whose data is made once its place in the file is known (a
  // texture records file offsets); returns its (positive) object reference.
  using DataMaker = std::function<std::string(uint64_t offset)>;
  int32_t Export(int32_t classRef, const std::string& name, DataMaker data, uint32_t flags = 0x00070004,
                 int32_t outer = 0);

  // Property tags.
  std::string IntProperty(const std::string& name, int32_t value);
  std::string ByteProperty(const std::string& name, uint8_t value);
  std::string StrProperty(const std::string& name, const std::string& value);
  std::string ObjectProperty(const std::string& name, int32_t ref);
  std::string None() { return EncodeCompact(Name("None")); }

  struct Layout {
    uint64_t nameOffset = 0, importOffset = 0, exportTableOffset = 0;
    std::vector<uint64_t> dataOffsets;  // of each export's data, in order
  };
  // The whole file: header, names, imports, the exports' data, the export
  // table last.
  std::string Build(Layout* layout = nullptr);

 private:
  struct ExportSpec {
    int32_t classRef, outer, name;
    uint32_t flags;
    DataMaker data;
  };
  uint16_t version_;
  std::string guid_ = std::string(16, '\x5A');
  std::vector<std::string> names_;
  std::vector<std::string> imports_;  // encoded entries
  std::vector<ExportSpec> exports_;
};

// A map as the demo and the tests make it.
struct MapPackagePlan {
  uint16_t version = 120;  // 69: Unreal Tournament; 120: Unreal Tournament 2003
  std::string title = "Test Map", author = "Test Author";
  int32_t playersMin = 2, playersMax = 4;      // written as "2-4" for version 69
  uint8_t screenshotFormat = 3;                // 0 P8, 3 DXT1, or 0xFF for none
  int32_t screenshotSize = 8;                  // width (and height unless given below)
  int32_t screenshotHeight = 0;                // 0: as high as wide
  int32_t screenshotMips = 1;                  // each half as wide and high as the one before
  uint64_t fillerBytes = 0;                    // an object of this size that the reader never needs
  bool gradient = false;                       // a gradient instead of the pixels below
  std::string guid = std::string(16, '\x5A');  // as stored: four little-endian words
  // Objects the map takes from other packages: the package, a group inside
  // it (empty: none), the object's class and its name.
  struct Need {
    std::string package, group, kind, object;
  };
  std::vector<Need> needs;
  std::string song;  // Unreal Tournament 2003's music file, without ".ogg"
};

// Pixels of the written screenshot: P8 index (x + y) mod 4 with palette
// entry i = (i, 255 - i, 0, 255); DXT1 all pure red.
// With `gradient`: P8 index x * 256 / width; DXT1 red across, green down.
std::string MakeMapPackage(const MapPackagePlan& plan, PackageWriter::Layout* layout = nullptr);

}  // namespace mapinfo
