#include "support/FormatFixtures.h"

#include <stdexcept>

#include "platform/Files.h"
#include "support/UmodFixtures.h"

namespace formatfixture {

std::vector<Kind> AllKinds() { return {Kind::Package}; }

std::string ExtensionOf(Kind kind) {
  switch (kind) {
    case Kind::Package: return ".umod";
    case Kind::SevenZip: return ".7z";
    default: return ".rar";
  }
}

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::Package: return "Package";
    case Kind::SevenZip: return "SevenZip";
    case Kind::Rar4: return "Rar4";
    default: return "Rar5";
  }
}

void WriteArchive(Kind kind, const std::string& path, const std::vector<Member>& members, int64_t mtime) {
  std::string bytes;
  switch (kind) {
    case Kind::Package: {
      std::vector<umodfixture::Member> packed;
      for (const Member& m : members)
        packed.push_back({m.name, m.data, m.name.find("Manifest.") != std::string::npos ? 3u : 0u});
      bytes = umodfixture::MakeUmod(packed);
      break;
    }
    default: throw std::logic_error("no writer for " + KindName(kind));
  }
  files::WriteFileAtomic(path, bytes);
  files::SetFileTime(path, mtime);
}

}  // namespace formatfixture
