#include "archives/ArchiveFolder.h"

#include <algorithm>

#include "archives/ArchiveExtensions.h"
#include "lists/TabLines.h"
#include "platform/Files.h"
#include "platform/Trash.h"
#include "platform/zip/ZipBuilder.h"

namespace archives {

std::vector<std::string> ListArchives(const std::string& zipFolder, bool validate, zip::ZipBuilder& component) {
  std::vector<std::string> lines;
  ListFolder(lines, zipFolder, true);
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return !HasArchiveExtension(LineFileName(line)); }),
              lines.end());
  if (validate) {
    lines.erase(std::remove_if(
                    lines.begin(), lines.end(),
                    [&](const std::string& line) { return component.IsZipSFX(zipFolder + LineFileName(line)) != 1; }),
                lines.end());
  }
  return lines;
}

int DeleteArchives(const std::string& zipFolder, const std::vector<std::string>& names) {
  int deleted = 0;
  for (const std::string& name : names)
    if (trash::Discard(zipFolder + name)) ++deleted;
  return deleted;
}

}  // namespace archives
