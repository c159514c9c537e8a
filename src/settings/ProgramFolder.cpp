/*
 * Decides where the program keeps its writable files and, when that is the per-user folder, seeds
 * it with Settings.ini. Resolve reads the executable's location and the environment, and Choose
 * picks a folder from them. Prepare then creates that folder and copies the shipped settings in,
 * but only when none exist there yet.
 */
#include "settings/ProgramFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "BuildInfo.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"
#include "settings/ShippedSettings.h"

namespace programfolder {
namespace {

// Normalising is purely lexical: "/usr/bin/../share" becomes "/usr/share" without consulting the
// disk, even where symlinks lie on the path.
std::string Normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

}  // namespace

std::string ExecutableFolder() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // When /proc/self/exe cannot be read, the current folder stands in for the executable's folder.
  if (error) return text::IncludeTrailingDelimiter(std::filesystem::current_path(error).string());
  return text::ExtractFilePath(exe.string());
}

std::string DataFolder(const std::string& exeFolder) {
  // The build-supplied CORVANE_DATA_FROM_BIN is appended to the executable's folder, the result is
  // normalised, and the trailing delimiter is restored.
  return text::IncludeTrailingDelimiter(Normal(text::IncludeTrailingDelimiter(exeFolder) + CORVANE_DATA_FROM_BIN));
}

std::string ManualPage(const std::string& exeFolder) {
  const std::string exe = text::IncludeTrailingDelimiter(exeFolder);
  // Installed, then beside the executable (where the build puts it).
  for (const std::string& page : {Normal(exe + CORVANE_MANUAL_FROM_BIN + "/index.html"), exe + "manual/index.html"})
    if (files::FileExists(page)) return page;
  return {};
}

std::string PerUserFolder(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdgDataHome && xdgDataHome[0] == '/') return text::IncludeTrailingDelimiter(xdgDataHome) + "corvane/";
  if (home && home[0] == '/') return text::IncludeTrailingDelimiter(home) + ".local/share/corvane/";
  return {};
}

bool FolderWritable(const std::string& folder) {
  if (files::FaultInjected(files::FileOp::Write, folder)) return false;
  // Creating an entry in a directory needs both write and search permission, hence W_OK together
  // with X_OK.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

Choice Choose(const std::string& exeFolder, const std::string& homeOption, const std::string& perUserFolder) {
  if (!homeOption.empty()) return {text::IncludeTrailingDelimiter(homeOption), false};
  const std::string exe = text::IncludeTrailingDelimiter(exeFolder);
  // Root can write to /usr/bin; an installed copy is recognised by its
  // layout as well, so that nothing is ever written beside it.
  const bool installed = files::FileExists(SettingsPathIn(DataFolder(exe))) && !files::FileExists(SettingsPathIn(exe));
  // Without a per-user folder (no absolute XDG_DATA_HOME or HOME), the executable's folder is used
  // even when it is not writable.
  if (perUserFolder.empty() || (FolderWritable(exe) && !installed)) return {exe, false};
  return {text::IncludeTrailingDelimiter(perUserFolder), true};
}

std::string Prepare(const std::string& folder, const std::string& dataFolder) {
  if (!files::ForceDirectories(folder)) return "Unable to create " + folder;
  const std::string target = SettingsPathIn(folder);
  // An existing file returns here before the shipped copy is read, so user settings are never
  // overwritten.
  if (files::FileExists(target)) return {};
  const std::string shipped = SettingsPathIn(dataFolder);
  try {
    if (files::FileExists(shipped))
      files::WriteFileAtomic(target, files::ReadWholeFile(shipped));
    else
      files::WriteFileAtomic(target, ShippedSettingsIni());
  } catch (const files::FileError& e) {
    return e.what();
  }
  return {};
}

std::string Resolve(const std::string& homeOption) {
  const std::string exe = ExecutableFolder();
  Choice choice = Choose(exe, homeOption, PerUserFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
  if (choice.perUser) {
    std::string error = Prepare(choice.folder, DataFolder(exe));
    // A preparation error is only reported; the chosen folder is returned either way.
    if (!error.empty()) std::cerr << "corvane: " << error << "\n";
  }
  return choice.folder;
}

}  // namespace programfolder
