#include "archives/ArchiveFolder.h"

#include <algorithm>

#include "archives/ArchiveExtensions.h"
#include "formats/ZipBuilder.h"
#include "lists/TabLines.h"
#include "platform/Files.h"
#include "platform/Trash.h"

namespace archives {

std::vector<std::string> ListArchives(const std::string& zipFolder, bool validate, zip::ZipBuilder& component) {
  std::vector<std::string> lines;
  if (!validate) {
    ListFolder(lines, zipFolder, true);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return !HasArchiveExtension(LineFileName(line)); }),
                lines.end());
    return lines;
  }
  // The test opens every file anyway: the size and date of each line come
  // from that one open, so the listing itself takes the names alone.
  std::vector<std::string> names;
  ListFolder(names, zipFolder, false);
  for (const std::string& name : names) {
    if (!HasArchiveExtension(name)) continue;
    files::FileStat opened;
    if (component.IsZipSFX(zipFolder + name, opened) == zip::ArchiveTestResult::Accepted)
      lines.push_back(TabLine(name, opened.size, opened.mtimeSec));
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
