#include "archives/ArchiveExtensions.h"

#include "platform/Text.h"

namespace archives {

const std::vector<std::string>& ArchiveExtensions() {
  static const std::vector<std::string> extensions{".zip", ".exe"};
  return extensions;
}

bool IsArchiveName(const std::string& name) {
  const std::string ext = text::ExtractFileExt(name);
  for (const std::string& e : ArchiveExtensions())
    if (text::SameText(ext, e)) return true;
  return false;
}

}  // namespace archives
