#include "deps/RedirectFolder.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include "formats/redirect/RedirectFile.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace deps {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The package a file holds: its name less the extension.
std::string PackageOf(const std::string& path) {
  const std::string name = text::ExtractFileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Whether the copy is at least as new as its source. File times tick
// coarsely (a few milliseconds): a copy made right after its source often
// carries the very same time, and is that source's copy all the same.
bool UpToDate(const files::FileStat& copy, const files::FileStat& source) {
  return copy.mtimeSec != source.mtimeSec ? copy.mtimeSec > source.mtimeSec : copy.mtimeNsec >= source.mtimeNsec;
}

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

RedirectSummary MakeRedirectFiles(const RedirectJob& job,
                                  const std::function<bool(const RedirectProgress&)>& progress) {
  RedirectSummary summary;
  const redirect::Kind kind = job.game.game == 0 ? redirect::Kind::Uz : redirect::Kind::Uz2;
  const std::string folder = text::IncludeTrailingDelimiter(job.folder);
  const PackageFinder finder(job.game);

  // The files to compress, the maps first, then what they need in the
  // order met; each once, whatever letter case it is named in.
  std::vector<std::string> files;
  std::unordered_set<std::string> seenFiles, seenRetail, seenMissing;
  auto retail = [&](const std::string& package) {
    if (!job.retail.count(Lower(package))) return false;
    if (seenRetail.insert(Lower(package)).second) summary.retail.push_back(package);
    return true;
  };
  std::deque<std::string> toRead;
  for (const std::string& map : job.maps) {
    if (retail(PackageOf(map))) continue;
    if (!seenFiles.insert(Lower(text::ExtractFileName(map))).second) continue;
    files.push_back(map);
    toRead.push_back(map);
  }
  const size_t mapCount = files.size();
  for (size_t read = 0; !toRead.empty(); ++read) {
    const std::string path = toRead.front();
    toRead.pop_front();
    const PackageDependencies found = DependenciesOf(path, finder);
    // A map that cannot be read is not served; a package it needs is
    // served all the same (it is what the game finds), only what that one
    // needs is not known.
    if (!found.error.empty() && read < mapCount) {
      summary.failed.push_back(text::ExtractFileName(path) + ": " + found.error);
      files.erase(std::find(files.begin(), files.end(), path));
      continue;
    }
    for (const Dependency& need : found.needs) {
      // The music file of an Unreal Tournament 2003 level (a whole file
      // name) is never sent to clients.
      if (need.name.find('.') != std::string::npos) continue;
      if (retail(need.name)) continue;
      if (need.status != Status::Found) {
        if (seenMissing.insert(Lower(need.name)).second)
          summary.missing.push_back(need.status == Status::CacheOnly ? need.name + " (only in the Cache)" : need.name);
        continue;
      }
      if (!seenFiles.insert(Lower(text::ExtractFileName(need.where))).second) continue;
      files.push_back(need.where);
      toRead.push_back(need.where);
    }
  }

  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i];
    const std::string name = text::ExtractFileName(path);
    if (progress && !progress({i + 1, files.size(), name})) {
      summary.stopped = true;
      break;
    }
    const auto source = files::StatFile(path);
    const auto copy = files::StatFile(folder + name + redirect::Suffix(kind));
    if (source && copy && UpToDate(*copy, *source)) {
      summary.unchanged.push_back(name);
      continue;
    }
    std::string written, error;
    if (redirect::CompressFile(path, folder, kind, written, error))
      summary.written.push_back(written);
    else
      summary.failed.push_back(error);
  }
  return summary;
}

std::string RedirectCounts(const RedirectSummary& s) {
  return std::to_string(s.written.size()) + " written, " + std::to_string(s.unchanged.size()) +
         " skipped as unchanged, " + std::to_string(s.retail.size()) + " skipped as retail, " +
         Plural(s.missing.size(), "missing dependency", "missing dependencies") +
         (s.failed.empty() ? std::string() : ", " + Plural(s.failed.size(), "failure", "failures"));
}

std::string RedirectSummaryText(const RedirectSummary& s, const std::string& folder) {
  std::string out =
      (s.stopped ? "Redirect files stopped in " : "Redirect files in ") + folder + ":\n" + RedirectCounts(s) + ".";
  auto list = [&out](const char* heading, const std::vector<std::string>& names) {
    if (names.empty()) return;
    out += std::string("\n\n") + heading;
    for (const std::string& n : names) out += "\n  " + n;
  };
  list("Missing dependencies (not found in the game's folders):", s.missing);
  list("Not written:", s.failed);
  return out;
}

}  // namespace deps
