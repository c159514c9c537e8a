/*
 * Replaces whole TAB-separated fields of install log lines through a lookup keyed by the locale
 * upper case of old names, and saves the log through LogFile only when a line actually changed.
 * The path overload loads a LogFile and hands it to the LogFile overload.
 */
#include "maintenance/LogRewrite.h"

#include <algorithm>
#include <unordered_map>

#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace maintenance {

bool ApplyRenames(std::vector<std::string>& lines, const std::vector<MapRename>& renames, Occurrences which) {
  // Upper-cased old name -> its rename; the first rename of a name wins.
  std::unordered_map<std::string, size_t> byOldName;
  // emplace keeps the first entry for a key, so a later rename of the same old name is ignored;
  // empty old names are skipped.
  for (size_t i = 0; i < renames.size(); ++i)
    if (!renames[i].oldName.empty()) byOldName.emplace(text::LocaleUpper(renames[i].oldName), i);
  if (byOldName.empty()) return false;

  bool changed = false;
  std::vector<size_t> usedInLine;
  for (auto& line : lines) {
    std::vector<std::string> fields = text::Split(line, '\t');
    usedInLine.clear();
    for (auto& field : fields) {
      auto found = byOldName.find(text::LocaleUpper(field));
      if (found == byOldName.end()) continue;
      const size_t index = found->second;
      // With FirstInLine, "A\tA" with the rename A to B gives "B\tA"; with EveryInLine it gives
      // "B\tB".
      if (which == Occurrences::FirstInLine &&
          std::find(usedInLine.begin(), usedInLine.end(), index) != usedInLine.end())
        continue;
      usedInLine.push_back(index);
      field = renames[index].newName;
    }
    std::string rewritten = text::Join(fields, "\t");
    // Comparing the rejoined text means a rename to the same spelling changes nothing and is not
    // counted.
    if (rewritten == line) continue;
    line = std::move(rewritten);
    changed = true;
  }
  return changed;
}

void RewriteLog(const std::string& logPath, const std::vector<MapRename>& renames, Occurrences which) {
  if (renames.empty() || !files::FileExists(logPath)) return;
  installlog::LogFile log(logPath);
  log.Load();
  RewriteLog(log, renames, which);
}

void RewriteLog(installlog::LogFile& log, const std::vector<MapRename>& renames, Occurrences which) {
  if (renames.empty() || !files::FileExists(log.Path())) return;
  // What is on disk now, not what the run read at its start: the records
  // appended meanwhile must stay.
  log.Load();
  std::vector<std::string> lines = log.Lines();
  // Nothing is written unless some line changed.
  if (ApplyRenames(lines, renames, which)) log.Save(std::move(lines));
}

}  // namespace maintenance
