#pragma once
// libarchive, opened when the first 7-Zip or RAR archive is read or written
// instead of when the program starts: it brings libxml2, ICU, nettle and
// the compressors, which a run that never meets such an archive should not
// load.
#include <archive.h>
#include <archive_entry.h>

#include "formats/SharedLibrary.h"

namespace formats {

#define CORVANE_LIBARCHIVE_FUNCTIONS(X) \
  X(archive_entry_filetype)             \
  X(archive_entry_free)                 \
  X(archive_entry_hardlink)             \
  X(archive_entry_is_encrypted)         \
  X(archive_entry_mtime)                \
  X(archive_entry_mtime_is_set)         \
  X(archive_entry_new)                  \
  X(archive_entry_pathname)             \
  X(archive_entry_pathname_utf8)        \
  X(archive_entry_set_filetype)         \
  X(archive_entry_set_mtime)            \
  X(archive_entry_set_pathname)         \
  X(archive_entry_set_perm)             \
  X(archive_entry_set_size)             \
  X(archive_entry_set_symlink)          \
  X(archive_entry_size)                 \
  X(archive_entry_size_is_set)          \
  X(archive_error_string)               \
  X(archive_read_data)                  \
  X(archive_read_free)                  \
  X(archive_read_new)                   \
  X(archive_read_next_header)           \
  X(archive_read_open_filename)         \
  X(archive_read_support_format_7zip)   \
  X(archive_read_support_format_rar)    \
  X(archive_read_support_format_rar5)   \
  X(archive_write_close)                \
  X(archive_write_data)                 \
  X(archive_write_free)                 \
  X(archive_write_header)               \
  X(archive_write_new)                  \
  X(archive_write_open)                 \
  X(archive_write_set_bytes_per_block)  \
  X(archive_write_set_format_7zip)

struct LibarchiveFunctions {
#define X(f) decltype(&::f) f = nullptr;
  CORVANE_LIBARCHIVE_FUNCTIONS(X)
#undef X
  SharedLibrary library{CORVANE_LIBARCHIVE_SONAME};
  LibarchiveFunctions();
};

// Opened on the first call; check `library.Loaded()` before calling any
// function of it.
const LibarchiveFunctions& Libarchive();

}  // namespace formats
