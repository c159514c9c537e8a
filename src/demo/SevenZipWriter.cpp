#include "demo/SevenZipWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace demo {
namespace {

la_ssize_t Append(struct archive*, void* out, const void* data, size_t size) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
  return static_cast<la_ssize_t>(size);
}

}  // namespace

std::string BuildSevenZip(const std::vector<SevenZipEntry>& entries) {
  std::string out;
  struct archive* a = archive_write_new();
  archive_write_set_format_7zip(a);
  archive_write_set_bytes_per_block(a, 0);  // no padding after the archive
  archive_write_open(a, &out, nullptr, Append, nullptr);
  for (const SevenZipEntry& e : entries) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_mtime(entry, e.mtime, 0);
    if (e.link) {
      archive_entry_set_filetype(entry, AE_IFLNK);
      archive_entry_set_symlink(entry, e.data.c_str());
      archive_entry_set_perm(entry, 0777);
      archive_write_header(a, entry);
    } else {
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
      archive_write_header(a, entry);
      archive_write_data(a, e.data.data(), e.data.size());
    }
    archive_entry_free(entry);
  }
  const bool ok = archive_write_close(a) == ARCHIVE_OK;
  const std::string error = ok ? std::string() : archive_error_string(a);
  archive_write_free(a);
  if (!ok) throw std::runtime_error("7-Zip writer: " + error);
  return out;
}

}  // namespace demo
