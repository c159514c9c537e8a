/*
 * Reads an object's tagged property list into Property records. Each record keeps the tag's name,
 * type and array index, plus where its payload sits in the file, and every payload is stepped over
 * by its stated size. The typed getters later reopen a payload through Payload and return nothing
 * when its type or size does not match. OfObject first steps over the saved script state of
 * exports flagged kHasStack.
 */
#include "mapinfo/Properties.h"

namespace mapinfo {
namespace {

enum Type : uint8_t { kByte = 1, kInt = 2, kBool = 3, kObject = 5, kStruct = 10, kStr = 13 };
// A missing terminator must not keep the reader going: no real object holds
// anywhere near this many properties.
constexpr int kMostTags = 4096;

// The index of a static array's later elements, stored big-endian in one,
// two or four bytes.
int32_t ArrayIndex(Cursor& c) {
  const uint8_t first = c.U8();
  if (first < 0x80) return first;
  // Top bits 10 mean two bytes: the first byte's low six bits, then the next byte, so 0x81 0x02
  // gives 258. Top bits 11 take four bytes in the same way.
  if ((first & 0xC0) == 0x80) return ((first & 0x3F) << 8) | c.U8();
  int32_t value = first & 0x3F;
  for (int i = 0; i < 3; ++i) value = (value << 8) | c.U8();
  return value;
}

}  // namespace

PropertyList::PropertyList(const Package& package, Cursor& cursor) : package_(package) {
  for (int tags = 0;; ++tags) {
    // Up to 4095 properties can come before the None tag; one more makes the next round throw.
    if (tags == kMostTags) throw PackageError("property list without its end");
    const std::string& name = package.Name(cursor.Compact());
    if (NameIs(name, "None")) return;
    const uint8_t info = cursor.U8();
    Property p;
    p.name = name;
    p.type = info & 0x0F;
    if (p.type == 0) throw PackageError("damaged property " + name);
    if (p.type == kStruct) package.Name(cursor.Compact());  // the struct's name, checked only
    int64_t size = 0;
    // Bits 4 to 6 of the info byte choose the size: codes 0 to 4 are fixed, and 5 to 7 read a
    // following byte, word or 32-bit value. For example, info 0x52 is an int (type 2) whose size
    // byte follows.
    switch ((info >> 4) & 7) {
      case 0: size = 1; break;
      case 1: size = 2; break;
      case 2: size = 4; break;
      case 3: size = 12; break;
      case 4: size = 16; break;
      case 5: size = cursor.U8(); break;
      case 6: size = cursor.U16(); break;
      case 7: size = cursor.I32(); break;
    }
    if (p.type == kBool) {
      // For a boolean, bit 7 is the value itself rather than the array flag, so a boolean never
      // has an array index.
      p.boolValue = info & 0x80;
      size = 0;  // the size byte of a boolean announces no payload
    } else if (info & 0x80) {
      p.arrayIndex = ArrayIndex(cursor);
    }
    // A 32-bit size can be negative or run past the object's end; both throw before Skip moves the
    // cursor.
    if (size < 0 || static_cast<uint64_t>(size) > cursor.Left())
      throw PackageError("property " + name + " beyond its object");
    p.offset = cursor.Pos();
    p.size = static_cast<uint32_t>(size);
    cursor.Skip(p.size);
    properties_.push_back(std::move(p));
  }
}

PropertyList PropertyList::OfObject(const Package& package, const ExportEntry& e, Cursor& cursor) {
  // These script-state fields are read only to move past them; a nonzero node brings one more
  // compact index.
  if (e.flags & Package::kHasStack) {
    const int32_t node = cursor.Compact();
    cursor.Compact();  // state node
    cursor.Skip(8);    // probe mask
    cursor.I32();      // latent action
    if (node != 0) cursor.Compact();
  }
  return PropertyList(package, cursor);
}

const Property* PropertyList::Find(const char* name) const {
  for (const Property& p : properties_)
    if (p.arrayIndex == 0 && NameIs(p.name, name)) return &p;
  return nullptr;
}

Cursor PropertyList::Payload(const Property& p) const { return Cursor(package_.Source(), p.offset, p.offset + p.size); }

std::optional<int32_t> PropertyList::Int(const char* name) const {
  const Property* p = Find(name);
  // An int must carry exactly four bytes; any other size gives nullopt rather than a partial read.
  if (!p || p->type != kInt || p->size != 4) return std::nullopt;
  return Payload(*p).I32();
}

std::optional<uint8_t> PropertyList::Byte(const char* name) const {
  const Property* p = Find(name);
  if (!p || p->type != kByte || p->size < 1) return std::nullopt;
  return Payload(*p).U8();
}

std::optional<std::string> PropertyList::String(const char* name) const {
  const Property* p = Find(name);
  if (!p || p->type != kStr) return std::nullopt;
  Cursor c = Payload(*p);
  return c.String(package_.Version() >= 64);
}

int32_t PropertyList::Object(const char* name) const {
  const Property* p = Find(name);
  if (!p || p->type != kObject) return 0;
  Cursor c = Payload(*p);
  return c.Compact();
}

}  // namespace mapinfo
