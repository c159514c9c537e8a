/*
 * Shows, without installing anything, what installing each archive would do, and formats that as
 * aligned text. PreviewInstall takes each archive in turn and checks that a game was found, that
 * it is a ZIP archive, that it can be listed and that it holds entries; the first check that fails
 * gives the archive one row of its own. An archive that passes gets one row per entry of its
 * PlanInstall plan. PreviewTable pads the first three columns to their widest cell.
 */
#include "install/InstallPreview.h"

#include <algorithm>
#include <exception>

#include "formats/ZipBuilder.h"
#include "install/InstallPlan.h"
#include "mapinfo/Imports.h"
#include "platform/Text.h"

namespace installer {
namespace {

// Maps run to tens of megabytes; an entry claiming more is not read into
// memory for a preview.
constexpr uint64_t kLargestPackage = 256ULL * 1024 * 1024;

// The entry is read into memory, never extracted, and only when the file
// it would replace is a package with a GUID.
bool ReplacesAnotherBuild(const zip::ZipBuilder& component, int index, const std::string& target) {
  // A target without a package GUID never has its entry read, so most replacements cost no
  // reading.
  if (mapinfo::PackageGuidOfFile(target).empty()) return false;
  std::string bytes;
  // If the read fails, for example on an entry larger than the limit, the row keeps the plain
  // replace text.
  if (!component.ReadEntry(index, kLargestPackage, bytes)) return false;
  return mapinfo::IsAnotherBuild(mapinfo::MemorySource(std::move(bytes)), target);
}

}  // namespace

std::vector<PreviewRow> PreviewInstall(const std::vector<std::string>& archivePaths, const InstallRunSetup& setup) {
  std::vector<PreviewRow> rows;
  for (const std::string& path : archivePaths) {
    const std::string archive = text::ExtractFileName(path);
    zip::ZipBuilder component;
    // This check sits inside the loop, so every archive still gets its own row when no game was
    // found.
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
    // The handler writes into the local string by reference; it is set on this archive's own
    // component only.
    component.OnMessage = [&](int code, const std::string& text) {
      if (code == zip::kMsgArchiveUnreadable) unreadable = text;
    };
    component.SetZipFileName(path);
    if (!component.Listed()) {
      const std::string why = unreadable.empty() ? std::string() : " (" + unreadable + ")";
      rows.push_back({archive, "", "", "not installed: nothing could be read from it" + why, true});
      continue;
    }
    // An empty archive is not a failure: its row keeps failed at false.
    if (component.Count() == 0) {
      rows.push_back({archive, "", "", "no file to install"});
      continue;
    }
    try {
      const InstallPlan plan = PlanInstall(component, setup);
      for (size_t i = 0; i < plan.entries.size(); ++i) {
        const PlannedEntry& e = plan.entries[i];
        std::string action = PlanActionText(e);
        // The plan's index i is also passed as the archive entry index to read.
        if (e.action == PlanAction::Replace && ReplacesAnotherBuild(component, static_cast<int>(i), e.folder + e.name))
          action = "replace (another build)";
        rows.push_back({archive, e.name, e.folder, action});
      }
    } catch (const std::exception& err) {
      // Rows already added for this archive stay, and the failure row follows them.
      rows.push_back({archive, "", "", std::string("cannot be previewed: ") + err.what(), true});
    }
  }
  return rows;
}

std::string PreviewTable(const std::vector<PreviewRow>& rows) {
  const char* headings[] = {"Archive", "File", "Folder", "Action"};
  // The action column is last, so nothing after it needs aligning and its width is never tracked.
  size_t width[3] = {std::char_traits<char>::length(headings[0]), std::char_traits<char>::length(headings[1]),
                     std::char_traits<char>::length(headings[2])};
  for (const PreviewRow& r : rows) {
    width[0] = std::max(width[0], r.archive.size());
    width[1] = std::max(width[1], r.entry.size());
    width[2] = std::max(width[2], r.folder.size());
  }
  auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    // Each cell is padded to its column width plus two spaces: with width 7 for "Archive", the
    // name "a.zip" (5 characters) gets 4 spaces.
    return a + std::string(width[0] - a.size() + 2, ' ') + b + std::string(width[1] - b.size() + 2, ' ') + c +
           std::string(width[2] - c.size() + 2, ' ') + d + "\n";
  };
  std::string table = line(headings[0], headings[1], headings[2], headings[3]);
  for (const PreviewRow& r : rows) table += line(r.archive, r.entry, r.folder, r.action);
  return table;
}

}  // namespace installer
