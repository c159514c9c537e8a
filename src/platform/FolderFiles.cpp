/*
 * Indexes the file names of one folder so that a name can be found whatever its letter case. The
 * constructor packs each name into one text buffer as a record, a head of a 4-byte next offset and
 * a 2-byte length followed by the name. It then links the records that the case-insensitive index
 * treats as one name into a chain in listing order. Find and FindAll walk that chain from the
 * index slot.
 */
#include "platform/FolderFiles.h"

#include <cstdint>
#include <vector>

#include "platform/Files.h"

namespace files {

FolderFiles::FolderFiles(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;  // would list the working folder
  // These are the record offsets in listing order, kept so that the index can be sized once before
  // the records are linked.
  std::vector<uint32_t> records;
  ForEachFileName(folder_, [&](std::string_view name) {
    // Offsets are 32-bit: a listing beyond that (never met) keeps its start.
    if (name.size() > UINT16_MAX || text_.size() + kHead + name.size() >= kNone) return;
    records.push_back(static_cast<uint32_t>(text_.size()));
    const uint32_t next = kNone;
    const uint16_t length = static_cast<uint16_t>(name.size());
    char head[kHead];
    std::memcpy(head, &next, 4);
    std::memcpy(head + 4, &length, 2);
    text_.append(head, kHead).append(name);
  });
  index_.Reserve(records.size());
  for (uint32_t record : records) {
    const std::string_view name = NameAt(record);
    nocase::Index::Slot& same =
        index_.FindOrAdd(name, nocase::Hash(name), [this](uint32_t other) { return NameAt(other); });
    // A new slot takes the record as its chain's head. Otherwise the 4-byte next field of the
    // chain's last record is pointed at this one, so "a.txt" then "A.TXT" chain in that order.
    if (same.first == kNone)
      same.first = record;
    else
      std::memcpy(&text_[same.last], &record, 4);
    same.last = record;
  }
}

void FolderFiles::Prefetch(uint32_t hash) const { index_.Prefetch(hash); }

void FolderFiles::PrefetchName(uint32_t hash) const {
  const nocase::Index::Slot* home = index_.Home(hash);
  // Only the chain's first record is fetched, the name that Find compares first.
  if (home && home->first != kNone) __builtin_prefetch(text_.data() + home->first);
}

std::optional<std::string> FolderFiles::Find(const std::string& fileName) const {
  const nocase::Index::Slot* same = Lookup(fileName);
  if (!same) return std::nullopt;
  // An exact-case match wins; failing that, the first listed name that differs only in case is
  // returned.
  for (uint32_t record = same->first; record != kNone; record = NextSame(record))
    if (NameAt(record) == fileName) return folder_ + fileName;
  std::string path = folder_;
  path.append(NameAt(same->first));
  return path;
}

std::vector<std::string> FolderFiles::FindAll(const std::string& fileName) const {
  std::vector<std::string> paths;
  const nocase::Index::Slot* same = Lookup(fileName);
  for (uint32_t record = same ? same->first : kNone; record != kNone; record = NextSame(record)) {
    paths.push_back(folder_);
    paths.back().append(NameAt(record));
  }
  return paths;
}

}  // namespace files
