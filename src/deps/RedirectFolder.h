#pragma once
// Making a server's redirect folder: the compressed file of each map and of
// every package it needs (and they need in turn) that the game finds in its
// own folders, flat in one folder. The game's retail packages are left out
// (every client has them), and so is a file whose compressed copy in the
// folder is at least as new as it. The window's "Make Redirect Files..." and the
// command line's redirect both run this.
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "deps/Dependencies.h"

namespace deps {

struct RedirectJob {
  std::vector<std::string> maps;  // paths of the maps
  std::string folder;             // where the compressed files go
  GameFolders game;               // where the game looks for packages
  // Lower-case names of the packages left out (RetailPackages).
  std::unordered_set<std::string> retail;
};

struct RedirectProgress {
  size_t number = 0, total = 0;  // the file about to be done, 1-based, of total
  std::string file;              // its name
};

struct RedirectSummary {
  std::vector<std::string> written;    // the compressed files written, as paths
  std::vector<std::string> unchanged;  // file names whose copy was up to date
  std::vector<std::string> retail;     // package names left out as retail
  std::vector<std::string> missing;    // needed packages the game's folders lack
  std::vector<std::string> failed;     // one message each: a map unreadable, a file not written
  bool stopped = false;
};

// progress is told before each file; false from it stops the run there.
RedirectSummary MakeRedirectFiles(const RedirectJob& job,
                                  const std::function<bool(const RedirectProgress&)>& progress = {});

// "3 written, 1 unchanged, 2 retail, 1 missing dependency"
std::string RedirectCounts(const RedirectSummary& summary);
// The summary box: the counts, then the missing packages and the failures
// by name.
std::string RedirectSummaryText(const RedirectSummary& summary, const std::string& folder);

}  // namespace deps
