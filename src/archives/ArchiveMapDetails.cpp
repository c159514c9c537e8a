#include "archives/ArchiveMapDetails.h"

#include "formats/ZipBuilder.h"
#include "mapinfo/ByteSource.h"

namespace archives {
namespace {
// Maps run to tens of megabytes; an entry claiming more is not read into
// memory for a preview.
constexpr uint64_t kLargestMap = 256ULL * 1024 * 1024;
}  // namespace

mapinfo::MapDetailsPanel ArchiveMapDetails(const zip::ZipBuilder& component,
                                           const std::function<bool(const std::string&)>& isMap) {
  mapinfo::MapDetailsPanel panel;
  for (int i = 0; i < component.Count(); ++i) {
    const std::string name = component.DirEntry(i).BareFileName();
    if (!isMap(name)) continue;
    std::string bytes;
    if (!component.ReadEntry(i, kLargestMap, bytes)) {
      panel.Set(name, std::nullopt);
      return panel;
    }
    Result<mapinfo::MapDetails> details = mapinfo::ReadMapDetails(mapinfo::MemorySource(std::move(bytes)));
    panel.Set(name, details ? std::optional<mapinfo::MapDetails>(std::move(*details)) : std::nullopt);
    return panel;
  }
  return panel;
}

}  // namespace archives
