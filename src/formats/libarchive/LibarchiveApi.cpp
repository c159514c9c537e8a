/*
 * Resolves every libarchive function in the list from the shared library, once, on first use.
 */
#include "formats/libarchive/LibarchiveApi.h"

namespace formats {

LibarchiveFunctions::LibarchiveFunctions() {
#define X(f) library.Bind(f, #f);
  CORVANE_LIBARCHIVE_FUNCTIONS(X)
#undef X
}

const LibarchiveFunctions& Libarchive() {
  // A function-local static is built on the first call only, so libarchive loads only when needed.
  static const LibarchiveFunctions functions;
  return functions;
}

}  // namespace formats
