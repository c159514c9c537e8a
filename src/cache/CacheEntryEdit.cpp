/*
 * Checks typed cache and real names and renames one cache entry, moving its file and rewriting its
 * index key. SaveCacheEntry deletes leftover temporary files, finds the old file in either form,
 * refuses a name another entry holds, renames the file, then saves the index, giving the file its
 * old name back if the save throws.
 */
#include "cache/CacheEntryEdit.h"

#include "cache/CacheIndex.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace cache {
namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

bool IsValidCacheName(const std::string& name) {
  if (!text::IsBareFileName(name) || HasLineBreak(name)) return false;
  if (name.find('=') != std::string::npos) return false;
  if (name.front() == '[' || name.front() == ';') return false;
  return name.front() != ' ' && name.front() != '\t' && name.back() != ' ' && name.back() != '\t';
}

bool IsValidRealName(const std::string& name) { return text::IsBareFileName(name) && !HasLineBreak(name); }

EditResult SaveCacheEntry(const std::string& cacheFolder, const std::string& oldName, const std::string& newName,
                          const std::string& realName) {
  CacheIndex index(cacheFolder);
  if (!index.HasKey(oldName)) return EditResult::NotInIndex;

  CacheFolderFiles folder(cacheFolder);
  // What a killed edit or conversion left in the Cache folder.
  folder.ForEachName([&](std::string_view name) {
    if (files::IsLeftoverTempName(std::string(name))) files::DeleteFile(cacheFolder + std::string(name));
  });
  std::string suffix = ".uxx";
  std::optional<std::string> oldFile = folder.Find(oldName + suffix);
  if (!oldFile) {
    suffix = "-1.uxx";
    oldFile = folder.Find(oldName + suffix);
  }
  if (!oldFile) return EditResult::RenameFailed;

  // Another entry's name is taken even when only its key is left: writing
  // the key would overwrite that entry's real name.
  const bool sameEntry = text::SameText(newName, oldName);
  // A change of letter case alone counts as the same entry, so its own file and key do not block
  // it.
  if (!sameEntry && (folder.HasCacheFile(newName) || index.HasKey(newName))) return EditResult::RenameFailed;

  // Only an identical name keeps the file as found; a case change still renames, so the file takes
  // the new spelling with the old suffix.
  const std::string newFile = sameEntry && newName == oldName ? *oldFile : cacheFolder + newName + suffix;
  if (newFile != *oldFile && !files::RenameFile(*oldFile, newFile)) return EditResult::RenameFailed;

  // Removing before writing puts the key at the end of the section, even when only its case
  // changed.
  index.RemoveKey(oldName);
  index.WriteKey(newName, realName);
  try {
    index.Save();
  } catch (const files::FileError&) {
    index.Abandon();
    if (newFile != *oldFile) files::RenameFile(newFile, *oldFile);
    throw;
  }
  return EditResult::Saved;
}

}  // namespace cache
