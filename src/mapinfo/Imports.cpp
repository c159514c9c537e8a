#include "mapinfo/Imports.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "mapinfo/MapDetails.h"
#include "mapinfo/Package.h"
#include "mapinfo/Properties.h"

namespace mapinfo {
namespace {

// Real packages nest objects a few groups deep; a longer chain is damage.
constexpr int kDeepestOuter = 64;

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

uint64_t FoldedHash(const std::string& s) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a over the lower-case bytes
  for (const char c : s) h = (h ^ static_cast<unsigned char>(Fold(c))) * 1099511628211ull;
  return h;
}

bool SameAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// The head of a package file read in one go: the header, names and imports
// normally lie in its first kilobytes, so a check of thousands of maps
// costs one read each rather than one per table. The buffer is the
// thread's own, kept from file to file: one such source at a time on a
// thread.
class HeadFirstSource : public ByteSource {
 public:
  static constexpr size_t kHead = 64 * 1024;

  explicit HeadFirstSource(const std::string& path) : file_(path, Buffer(), kHead, &length_) {}
  const FileSource& File() const { return file_; }
  uint64_t Size() const override { return file_.Size(); }
  bool ReadAt(uint64_t offset, void* into, size_t length) const override {
    if (offset <= length_ && length <= length_ - offset) {
      if (length) std::memcpy(into, Buffer() + offset, length);
      return true;
    }
    return file_.ReadAt(offset, into, length);
  }
  size_t View(uint64_t offset, const char** data) const override {
    if (offset >= length_) {
      *data = nullptr;
      return 0;
    }
    *data = Buffer() + offset;
    return static_cast<size_t>(length_ - offset);
  }

 private:
  static char* Buffer() {
    thread_local const std::unique_ptr<char[]> buffer(new char[kHead]);
    return buffer.get();
  }
  size_t length_ = 0;
  const FileSource file_;
};

bool HasExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && dot + 1 < name.size() && name.find('/') == std::string::npos;
}

}  // namespace

std::vector<PackageNeed> ImportedPackages(const Package& package) {
  const std::vector<ImportEntry>& imports = package.Imports();
  const int32_t count = static_cast<int32_t>(imports.size());
  // The top-level import each import lies in; -1 until known. Chains share
  // their upper links, so each is walked once.
  std::vector<int32_t> top(imports.size(), -1);
  std::vector<int32_t> chain;
  for (int32_t i = 0; i < count; ++i) {
    if (top[static_cast<size_t>(i)] >= 0) continue;
    chain.clear();
    int32_t at = i;
    while (top[static_cast<size_t>(at)] < 0 && imports[static_cast<size_t>(at)].outer != 0) {
      const int32_t outer = imports[static_cast<size_t>(at)].outer;
      if (outer > 0 || -static_cast<int64_t>(outer) > count) throw PackageError("import outer reference out of range");
      chain.push_back(at);
      if (chain.size() > static_cast<size_t>(kDeepestOuter)) throw PackageError("import outers loop");
      at = -outer - 1;
    }
    const int32_t root = top[static_cast<size_t>(at)] >= 0 ? top[static_cast<size_t>(at)] : at;
    top[static_cast<size_t>(at)] = root;
    for (int32_t link : chain) top[static_cast<size_t>(link)] = root;
  }

  std::vector<PackageNeed> needs;
  // Each name's need, letter case ignored: open addressing in a table at
  // most half full, one allocation however many imports there are.
  size_t slotCount = 16;
  while (slotCount < imports.size() * 2) slotCount *= 2;
  std::vector<int32_t> slots(slotCount, -1);
  std::vector<size_t> needOf(imports.size(), 0);
  for (int32_t i = 0; i < count; ++i) {
    if (top[static_cast<size_t>(i)] != i) continue;
    const std::string& name = package.Name(imports[static_cast<size_t>(i)].objectName);
    size_t at = FoldedHash(name) & (slotCount - 1);
    while (slots[at] >= 0 && !SameAscii(needs[static_cast<size_t>(slots[at])].name, name))
      at = (at + 1) & (slotCount - 1);
    if (slots[at] < 0) {
      slots[at] = static_cast<int32_t>(needs.size());
      needs.push_back({name, {}});
    }
    needOf[static_cast<size_t>(i)] = static_cast<size_t>(slots[at]);
  }
  for (int32_t i = 0; i < count; ++i) {
    const ImportEntry& e = imports[static_cast<size_t>(i)];
    const std::string& kind = package.Name(e.className);
    package.Name(e.objectName);  // checked even where not shown
    package.Name(e.classPackage);
    if (top[static_cast<size_t>(i)] == i || NameIs(kind, "Package")) continue;
    std::vector<std::string>& kinds = needs[needOf[static_cast<size_t>(top[static_cast<size_t>(i)])]].kinds;
    if (std::none_of(kinds.begin(), kinds.end(), [&](const std::string& k) { return NameIs(k, kind.c_str()); }))
      kinds.push_back(kind);
  }
  return needs;
}

Result<PackageImports> ReadPackageImports(const ByteSource& source) {
  try {
    const Package package(source);
    PackageImports result;
    result.guid = package.Guid();
    result.generations = package.Generations();
    result.needs = ImportedPackages(package);
    if (const ExportEntry* level = LevelInformation(package)) {
      result.isMap = true;
      // Unreal Tournament's Song is an object, so an import, listed already.
      if (package.IsSecondGeneration()) {
        Cursor c = package.Data(*level);
        const PropertyList props = PropertyList::OfObject(package, *level, c);
        const std::string song = props.String("Song").value_or("");
        if (!song.empty() && !NameIs(song, "None")) result.song = HasExtension(song) ? song : song + ".ogg";
      }
    }
    return result;
  } catch (const PackageError& e) {
    return Result<PackageImports>::Failure(e.what());
  } catch (const std::bad_alloc&) {
    return Result<PackageImports>::Failure("out of memory");
  }
}

Result<PackageImports> ReadPackageImportsFile(const std::string& path) {
  const HeadFirstSource source(path);
  if (!source.File().IsOpen()) return Result<PackageImports>::Failure(source.File().OpenError());
  return ReadPackageImports(source);
}

std::string PackageGuid(const ByteSource& source) {
  unsigned char h[52];
  if (!source.ReadAt(0, h, sizeof h)) return {};
  auto word = [&](size_t at) {
    return static_cast<uint32_t>(h[at]) | static_cast<uint32_t>(h[at + 1]) << 8 |
           static_cast<uint32_t>(h[at + 2]) << 16 | static_cast<uint32_t>(h[at + 3]) << 24;
  };
  const uint32_t version = word(4) & 0xFFFF;
  if (word(0) != 0x9E2A83C1 || version < 68) return {};
  static const char kHex[] = "0123456789ABCDEF";
  std::string guid;
  for (size_t at = 36; at < 52; at += 4)
    for (int shift = 28; shift >= 0; shift -= 4) guid += kHex[(word(at) >> shift) & 0xF];
  return guid;
}

std::string PackageGuidOfFile(const std::string& path) {
  const FileSource file(path);
  return file.IsOpen() ? PackageGuid(file) : std::string();
}

bool IsAnotherBuild(const ByteSource& incoming, const std::string& installedPath) {
  const std::string installed = PackageGuidOfFile(installedPath);
  if (installed.empty()) return false;
  const std::string guid = PackageGuid(incoming);
  return !guid.empty() && guid != installed;
}

}  // namespace mapinfo
