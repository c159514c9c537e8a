/*
 * Builds a 7-Zip archive in memory through the libarchive functions reached via
 * formats::Libarchive(). A writer is opened whose output callback appends to a string, each entry
 * gets a header (and, for a regular file, its bytes), and closing the writer flushes the rest.
 * Only the close result is checked, and a failure there becomes an exception.
 */
#include "demo/SevenZipWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

#include "formats/libarchive/LibarchiveApi.h"

namespace demo {
namespace {

// Output callback: appends each block libarchive hands over to the std::string passed as client
// data, and reports the whole size as written.
la_ssize_t Append(struct archive*, void* out, const void* data, size_t size) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
  return static_cast<la_ssize_t>(size);
}

}  // namespace

std::string BuildSevenZip(const std::vector<SevenZipEntry>& entries) {
  const formats::LibarchiveFunctions& la = formats::Libarchive();
  if (!la.library.Loaded()) throw std::runtime_error("7-Zip writer: " + la.library.Error());
  std::string out;
  struct archive* a = la.archive_write_new();
  la.archive_write_set_format_7zip(a);
  la.archive_write_set_bytes_per_block(a, 0);  // no padding after the archive
  // &out is the client data handed back to Append; with no open or close callback the string grows
  // until close.
  la.archive_write_open(a, &out, nullptr, Append, nullptr);
  for (const SevenZipEntry& e : entries) {
    struct archive_entry* entry = la.archive_entry_new();
    la.archive_entry_set_pathname(entry, e.name.c_str());
    la.archive_entry_set_mtime(entry, e.mtime, 0);
    // A link carries its target in data and gets only a header, with no body.
    if (e.link) {
      la.archive_entry_set_filetype(entry, AE_IFLNK);
      la.archive_entry_set_symlink(entry, e.data.c_str());
      la.archive_entry_set_perm(entry, 0777);
      la.archive_write_header(a, entry);
    } else {
      la.archive_entry_set_filetype(entry, AE_IFREG);
      la.archive_entry_set_perm(entry, 0644);
      // The size goes into the header before it is written, so the archive_write_data call that
      // follows matches it.
      la.archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
      la.archive_write_header(a, entry);
      la.archive_write_data(a, e.data.data(), e.data.size());
    }
    la.archive_entry_free(entry);
  }
  const bool ok = la.archive_write_close(a) == ARCHIVE_OK;
  // The message is copied before archive_write_free releases the writer that holds it.
  const std::string error = ok ? std::string() : la.archive_error_string(a);
  la.archive_write_free(a);
  if (!ok) throw std::runtime_error("7-Zip writer: " + error);
  return out;
}

}  // namespace demo
