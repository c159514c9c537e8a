#include "install/InstallPreview.h"

#include <algorithm>
#include <exception>

#include "formats/ZipBuilder.h"
#include "install/InstallPlan.h"
#include "platform/Text.h"

namespace installer {

std::vector<PreviewRow> PreviewInstall(const std::vector<std::string>& archivePaths, const InstallRunSetup& setup) {
  std::vector<PreviewRow> rows;
  for (const std::string& path : archivePaths) {
    const std::string archive = text::ExtractFileName(path);
    zip::ZipBuilder component;
    if (setup.gameRoot.empty()) {
      rows.push_back({archive, "", "", "no game was found: nothing would be installed", true});
      continue;
    }
    if (component.IsZipSFX(path) != zip::ArchiveTestResult::Accepted) {
      rows.push_back({archive, "", "", "not installed: it is not a ZIP archive", true});
      continue;
    }
    // Why the listing failed (an encrypted header, damage) is the reason
    // given.
    std::string unreadable;
    component.OnMessage = [&](int code, const std::string& text) {
      if (code == zip::kMsgArchiveUnreadable) unreadable = text;
    };
    component.SetZipFileName(path);
    if (!component.Listed()) {
      const std::string why = unreadable.empty() ? std::string() : " (" + unreadable + ")";
      rows.push_back({archive, "", "", "not installed: nothing could be read from it" + why, true});
      continue;
    }
    if (component.Count() == 0) {
      rows.push_back({archive, "", "", "no file to install"});
      continue;
    }
    try {
      const InstallPlan plan = PlanInstall(component, setup);
      for (const PlannedEntry& e : plan.entries) rows.push_back({archive, e.name, e.folder, PlanActionText(e)});
    } catch (const std::exception& err) {
      rows.push_back({archive, "", "", std::string("cannot be previewed: ") + err.what(), true});
    }
  }
  return rows;
}

std::string PreviewTable(const std::vector<PreviewRow>& rows) {
  const char* headings[] = {"Archive", "File", "Folder", "Action"};
  size_t width[3] = {std::char_traits<char>::length(headings[0]), std::char_traits<char>::length(headings[1]),
                     std::char_traits<char>::length(headings[2])};
  for (const PreviewRow& r : rows) {
    width[0] = std::max(width[0], r.archive.size());
    width[1] = std::max(width[1], r.entry.size());
    width[2] = std::max(width[2], r.folder.size());
  }
  auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    return a + std::string(width[0] - a.size() + 2, ' ') + b + std::string(width[1] - b.size() + 2, ' ') + c +
           std::string(width[2] - c.size() + 2, ' ') + d + "\n";
  };
  std::string table = line(headings[0], headings[1], headings[2], headings[3]);
  for (const PreviewRow& r : rows) table += line(r.archive, r.entry, r.folder, r.action);
  return table;
}

}  // namespace installer
