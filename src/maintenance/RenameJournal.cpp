#include "maintenance/RenameJournal.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>

#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

namespace maintenance {
namespace {

constexpr const char kHeader[] = "Corvane renaming journal 1";
constexpr const char kNamePrefix[] = "Renaming-";
constexpr const char kExtension[] = ".journal";

// Journals of this process whose run is still going.
std::mutex g_liveMutex;
std::set<std::string> g_live;

void SetLive(const std::string& path, bool live) {
  std::lock_guard<std::mutex> lock(g_liveMutex);
  if (live)
    g_live.insert(path);
  else
    g_live.erase(path);
}

// A journal whose run can no longer settle it itself.
bool IsEndedJournal(const std::string& folder, const std::string& name) {
  const size_t prefix = sizeof kNamePrefix - 1, ext = sizeof kExtension - 1;
  if (name.size() <= prefix + ext || name.compare(0, prefix, kNamePrefix) != 0 ||
      name.compare(name.size() - ext, ext, kExtension) != 0)
    return false;
  const long long pid = std::atoll(name.c_str() + prefix);
  if (pid != static_cast<long long>(::getpid())) return files::ProcessGone(pid);
  std::lock_guard<std::mutex> lock(g_liveMutex);
  return g_live.count(folder + name) == 0;
}

bool Writable(const std::string& name) { return name.find_first_of("\t\r\n") == std::string::npos; }

// Where the map is now: the first of the names it can have whose file is
// the one planned. Empty when none is.
std::string CurrentName(const std::string& mapsFolder, const JournaledMap& map) {
  std::vector<std::string> names{map.oldName};
  names.insert(names.end(), map.steps.begin(), map.steps.end());
  names.push_back("Temp-" + map.oldName);
  for (size_t i = 0; i + 1 < map.steps.size(); ++i) names.push_back("Temp-" + map.steps[i]);
  for (const std::string& name : names) {
    auto st = files::StatFile(mapsFolder + name);
    if (st && st->device == map.device && st->inode == map.inode) return name;
  }
  return {};
}

// Gives the maps that got a new name their old one back.
bool GiveBackOldNames(const std::string& mapsFolder, const std::vector<MapRename>& renames) {
  bool allBack = true;
  for (const MapRename& r : renames) {
    if (r.newName == r.oldName || !files::FileExists(mapsFolder + r.newName)) continue;
    if (!files::RenameFile(mapsFolder + r.newName, mapsFolder + r.oldName)) allBack = false;
  }
  return allBack;
}

// Brings the log in line, or the maps back when the log cannot be; removes
// the journal when the maps and the log agree.
std::string SettleJournal(const std::string& journalPath, const std::string& mapsFolder, const std::string& logPath,
                          const std::vector<MapRename>& renames, Occurrences which,
                          installlog::LogFile* log = nullptr) {
  std::string error;
  try {
    if (log)
      RewriteLog(*log, renames, which);
    else
      RewriteLog(logPath, renames, which);
  } catch (const std::exception& e) {
    error = e.what();
    if (!GiveBackOldNames(mapsFolder, renames)) return error;  // the journal stays for the next run
  }
  if (!journalPath.empty()) files::DeleteFile(journalPath);
  return error;
}

}  // namespace

RenameJournal::RenameJournal(std::string programFolder, std::string mapsFolder, std::string logPath, Occurrences which)
    : programFolder_(std::move(programFolder)),
      mapsFolder_(std::move(mapsFolder)),
      logPath_(std::move(logPath)),
      which_(which) {}

RenameJournal::~RenameJournal() {
  // From now on the next run settles it, should it still be there.
  if (!path_.empty()) SetLive(path_, false);
}

bool RenameJournal::Add(const std::string& oldName, const std::vector<std::string>& steps) {
  if (steps.empty() || !Writable(oldName)) return false;
  for (const std::string& step : steps)
    if (!Writable(step)) return false;
  auto st = files::StatFile(mapsFolder_ + oldName);
  if (!st) return false;
  maps_.push_back({oldName, steps, st->device, st->inode});
  return true;
}

void RenameJournal::Begin() {
  if (maps_.empty()) return;
  static std::atomic<unsigned> counter{0};
  path_ = programFolder_ + kNamePrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + kExtension;
  // Live before it exists, so that no other run of this process takes it
  // for the journal of an ended one.
  SetLive(path_, true);
  std::vector<std::string> lines{kHeader, mapsFolder_, logPath_,
                                 which_ == Occurrences::FirstInLine ? "first" : "every"};
  for (const JournaledMap& m : maps_) {
    std::string line = std::to_string(m.device) + "\t" + std::to_string(m.inode) + "\t" + m.oldName;
    for (const std::string& step : m.steps) line += "\t" + step;
    lines.push_back(line);
  }
  try {
    textlines::SaveToFile(path_, lines);
  } catch (...) {
    SetLive(path_, false);
    path_.clear();
    throw;
  }
}

std::string RenameJournal::Settle(const std::vector<MapRename>& renames, installlog::LogFile* log) {
  return SettleJournal(path_, mapsFolder_, logPath_, renames, which_, log);
}

bool HasInterruptedRenames(const std::string& programFolder) {
  for (const files::DirEntry& entry : files::ListDirectory(programFolder))
    if (!entry.isFolder && (files::IsLeftoverTempName(entry.name) || IsEndedJournal(programFolder, entry.name)))
      return true;
  return false;
}

std::vector<std::string> FinishInterruptedRenames(const std::string& programFolder) {
  std::vector<std::string> problems;
  // A journal whose writing was cut short is a temporary file of a process
  // that is gone, and no rename followed it.
  files::RemoveLeftoverTempFiles(programFolder);
  for (const files::DirEntry& entry : files::ListDirectory(programFolder)) {
    if (entry.isFolder || !IsEndedJournal(programFolder, entry.name)) continue;
    const std::string path = programFolder + entry.name;
    std::vector<std::string> lines;
    try {
      lines = textlines::LoadFromFile(path);
    } catch (const std::exception& e) {
      problems.push_back(e.what());
      continue;
    }
    if (lines.size() < 4 || lines[0] != kHeader) {
      problems.push_back("The renaming journal " + path + " is damaged; it was left as it is.");
      continue;
    }
    const std::string& mapsFolder = lines[1];
    const std::string& logPath = lines[2];
    const Occurrences which = lines[3] == "first" ? Occurrences::FirstInLine : Occurrences::EveryInLine;
    std::vector<MapRename> renamed;
    bool stuck = false;
    for (size_t i = 4; i < lines.size(); ++i) {
      const std::vector<std::string> fields = text::Split(lines[i], '\t');
      if (fields.size() < 4) continue;
      JournaledMap map{fields[2],
                       {fields.begin() + 3, fields.end()},
                       std::strtoull(fields[0].c_str(), nullptr, 10),
                       std::strtoull(fields[1].c_str(), nullptr, 10)};
      const std::string now = CurrentName(mapsFolder, map);
      const std::string& last = map.steps.back();
      if (now.empty() || now == map.oldName) continue;  // gone, or never renamed
      if (now == last) {
        renamed.push_back({map.oldName, last});
        continue;
      }
      // Caught between two names: back to the old one, else on to the last.
      if (files::RenameFile(mapsFolder + now, mapsFolder + map.oldName)) continue;
      if (files::RenameFile(mapsFolder + now, mapsFolder + last))
        renamed.push_back({map.oldName, last});
      else {
        stuck = true;
        problems.push_back("The map " + mapsFolder + now + " could not be given back its name " + map.oldName + ".");
      }
    }
    // A map still between two names keeps the journal for the next run.
    const std::string error = SettleJournal(stuck ? std::string() : path, mapsFolder, logPath, renamed, which);
    if (!error.empty()) problems.push_back(error);
  }
  return problems;
}

}  // namespace maintenance
