#pragma once
// The tagged property list an object's data starts with: only the values
// that differ from the class's defaults are there, each with its name, type
// and size, so anything not understood is skipped by its size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mapinfo/Package.h"

namespace mapinfo {

struct Property {
  std::string name;
  uint8_t type = 0;
  int32_t arrayIndex = 0;
  bool boolValue = false;
  uint64_t offset = 0;  // of the payload in the file
  uint32_t size = 0;
};

class PropertyList {
 public:
  // Reads the list at the cursor up to its "None" tag and leaves the
  // cursor after it, where an object's own binary data follows.
  PropertyList(const Package& package, Cursor& cursor);
  // Skips the saved script state of objects that carry one, then reads.
  static PropertyList OfObject(const Package& package, const ExportEntry& e, Cursor& cursor);

  // The first element of the named property, when it is there.
  const Property* Find(const char* name) const;
  std::optional<int32_t> Int(const char* name) const;
  std::optional<uint8_t> Byte(const char* name) const;
  std::optional<std::string> String(const char* name) const;
  // An object reference (0 when the property is absent).
  int32_t Object(const char* name) const;
  // A cursor over the payload of a property.
  Cursor Payload(const Property& p) const;

 private:
  const Package& package_;
  std::vector<Property> properties_;
};

}  // namespace mapinfo
