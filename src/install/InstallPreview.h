#pragma once
// The install preview: what installing archives would do, entry by entry,
// by the plan the install run itself follows. Nothing is written.
#include <string>
#include <vector>

#include "install/InstallHost.h"

namespace installer {

struct PreviewRow {
  std::string archive;  // the archive's file name
  std::string entry;    // the entry's bare file name; empty on an archive's own row
  std::string folder;   // where the file goes; empty when it has no place
  std::string action;   // what a run would do, or what is wrong with the archive
  bool failed = false;  // an archive's own row: a run could not install it (the action says why)
};

// The rows of every archive, in order: one per listed entry, or one row for
// an archive that is not one, cannot be read or holds no file.
std::vector<PreviewRow> PreviewInstall(const std::vector<std::string>& archivePaths, const InstallRunSetup& setup);

// The rows as a table of aligned columns with a heading line, for a
// terminal or a plain message.
std::string PreviewTable(const std::vector<PreviewRow>& rows);

}  // namespace installer
