/*
 * Reads ZIP archives through libzip, whose functions are looked up by name in a shared library
 * rather than linked. Lib() builds one table of those pointers the first time any call needs it,
 * and every method here calls libzip only through that table. Archive::Open therefore checks first
 * that the library loaded, then opens a read-only zip_t. EntryReader streams one entry from that
 * archive. ErrorOf maps libzip's error codes to the component's Failure values.
 */
#include "formats/zip/LibzipArchive.h"

#include <zip.h>

#include "formats/SharedLibrary.h"

namespace libzip {
namespace {

// The functions of libzip this file calls, looked up when the first
// archive is opened.
#define CORVANE_LIBZIP_FUNCTIONS(X)   \
  X(zip_compression_method_supported) \
  X(zip_discard)                      \
  X(zip_error_code_zip)               \
  X(zip_error_fini)                   \
  X(zip_error_init)                   \
  X(zip_error_init_with_code)         \
  X(zip_error_strerror)               \
  X(zip_fclose)                       \
  X(zip_file_get_error)               \
  X(zip_fopen_index)                  \
  X(zip_fread)                        \
  X(zip_get_error)                    \
  X(zip_get_num_entries)              \
  X(zip_open)                         \
  X(zip_open_from_source)             \
  X(zip_source_file_create)           \
  X(zip_source_free)                  \
  X(zip_stat_index)                   \
  X(zip_stat_init)

struct Libzip {
#define X(f) decltype(&::f) f = nullptr;
  CORVANE_LIBZIP_FUNCTIONS(X)
#undef X
  formats::SharedLibrary library{CORVANE_LIBZIP_SONAME};
  Libzip() {
// This runs in the constructor body, after every pointer member and `library` are initialised, so
// `library` is ready when binding starts.
#define X(f) library.Bind(f, #f);
    CORVANE_LIBZIP_FUNCTIONS(X)
#undef X
  }
};

const Libzip& Lib() {
  // As a function-local static it is built once, on first use, and C++ makes that first
  // construction thread-safe.
  static const Libzip lib;
  return lib;
}

zip_t* Za(void* p) { return static_cast<zip_t*>(p); }

Error ErrorOf(const zip_error_t* error) {
  Error e;
  e.text = Lib().zip_error_strerror(const_cast<zip_error_t*>(error));
  // A missing file and a file that cannot be opened both count as FileMissing, and any code not
  // listed here counts as Damaged.
  switch (Lib().zip_error_code_zip(error)) {
    case ZIP_ER_OK: e.failure = Failure::None; break;
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT: e.failure = Failure::FileMissing; break;
    case ZIP_ER_CRC: e.failure = Failure::BadCrc; break;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP: e.failure = Failure::Encrypted; break;
    case ZIP_ER_COMPNOTSUPP: e.failure = Failure::UnsupportedMethod; break;
    default: e.failure = Failure::Damaged; break;
  }
  return e;
}

}  // namespace

EntryReader::~EntryReader() { Lib().zip_fclose(static_cast<zip_file_t*>(file_)); }

int64_t EntryReader::Read(char* buffer, uint64_t size, Error& error) {
  auto* file = static_cast<zip_file_t*>(file_);
  zip_int64_t n = Lib().zip_fread(file, buffer, size);
  // On a failed read the error is taken from the entry's own file handle, not from the archive.
  if (n < 0) error = ErrorOf(Lib().zip_file_get_error(file));
  return n;
}

std::unique_ptr<Archive> Archive::Open(const std::string& path, Error& error, uint64_t start) {
  if (!Lib().library.Loaded()) {
    error.failure = Failure::Damaged;
    error.text = Lib().library.Error();
    return nullptr;
  }
  // With no stub, zip_open reports a failure only as an int code, so it is wrapped in a
  // zip_error_t to get text and a Failure.
  if (start == 0) {
    int code = 0;
    zip_t* archive = Lib().zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive) return std::unique_ptr<Archive>(new Archive(archive));
    zip_error_t e;
    Lib().zip_error_init_with_code(&e, code);
    error = ErrorOf(&e);
    Lib().zip_error_fini(&e);
    return nullptr;
  }
  // A view of the file that begins where the archive's offsets count from.
  zip_error_t e;
  Lib().zip_error_init(&e);
  zip_t* archive = nullptr;
  // A length of -1 reads to the end of the file. Once the archive is opened it owns the source, so
  // the source is freed here only when opening fails.
  if (zip_source_t* source = Lib().zip_source_file_create(path.c_str(), start, -1, &e)) {
    archive = Lib().zip_open_from_source(source, ZIP_RDONLY, &e);
    if (!archive) Lib().zip_source_free(source);
  }
  if (!archive) error = ErrorOf(&e);
  Lib().zip_error_fini(&e);
  return archive ? std::unique_ptr<Archive>(new Archive(archive)) : nullptr;
}

Archive::~Archive() { Lib().zip_discard(Za(archive_)); }

uint64_t Archive::Count() const {
  zip_int64_t n = Lib().zip_get_num_entries(Za(archive_), 0);
  // A negative count, which is libzip's error result, reads as an empty archive.
  return n < 0 ? 0 : static_cast<uint64_t>(n);
}

bool Archive::Stat(uint64_t index, EntryInfo& info) const {
  zip_stat_t st;
  Lib().zip_stat_init(&st);
  // STRICT: a name without the UTF-8 flag is CP437, as the format says,
  // and comes back converted to UTF-8.
  if (Lib().zip_stat_index(Za(archive_), index, ZIP_FL_ENC_STRICT, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
    return false;
  info.name = st.name;
  // Any field libzip did not fill reads as 0.
  info.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
  info.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
  info.mtime = (st.valid & ZIP_STAT_MTIME) ? static_cast<int64_t>(st.mtime) : 0;
  info.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
  // An entry with no recorded compression method counts as supported.
  info.methodSupported =
      !(st.valid & ZIP_STAT_COMP_METHOD) || Lib().zip_compression_method_supported(st.comp_method, 0);
  return true;
}

std::unique_ptr<EntryReader> Archive::OpenEntry(uint64_t index, Error& error) {
  zip_file_t* file = Lib().zip_fopen_index(Za(archive_), index, 0);
  if (!file) {
    // A failed open records its error on the archive, not on a file handle.
    error = ErrorOf(Lib().zip_get_error(Za(archive_)));
    return nullptr;
  }
  return std::unique_ptr<EntryReader>(new EntryReader(file));
}

}  // namespace libzip
