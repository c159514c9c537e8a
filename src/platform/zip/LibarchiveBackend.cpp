// 7-Zip and RAR archives behind the ZIP component, read through libarchive.
#include "platform/zip/ArchiveBackend.h"

namespace zip {

std::unique_ptr<ArchiveBackend> MakeLibarchiveBackend(ArchiveFormat, const std::string&, int64_t) { return nullptr; }

}  // namespace zip
