/*
 * Keeps the one list of archive extensions and tests a file name against it, each extension
 * compared without regard to case.
 */
#include "archives/ArchiveExtensions.h"

#include "platform/Text.h"

namespace archives {

const std::vector<std::string>& ArchiveExtensions() {
  // Built once on first call, so the reference returned stays valid for the rest of the run.
  static const std::vector<std::string> extensions{".zip", ".exe", ".umod", ".ut2mod", ".ut4mod",
                                                   ".7z",  ".rar", ".uz2",  ".uz"};
  return extensions;
}

bool HasArchiveExtension(const std::string& fileName) {
  const std::string ext = text::ExtractFileExt(fileName);
  for (const std::string& known : ArchiveExtensions())
    if (text::SameText(ext, known)) return true;
  return false;
}

}  // namespace archives
