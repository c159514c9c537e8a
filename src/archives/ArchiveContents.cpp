#include "archives/ArchiveContents.h"

#include "formats/ZipBuilder.h"
#include "lists/StringGrid.h"

namespace archives {

std::string CompressionRatio(uint64_t compressed, uint64_t uncompressed) {
  if (uncompressed == 0) return "0%";
  // 128 bits: Zip64 sizes times 100 do not fit in 64.
  __extension__ typedef unsigned __int128 Wide;
  const Wide scaled = Wide{compressed} * 100;
  const Wide quotient = scaled / uncompressed;
  const Wide remainder = scaled % uncompressed;
  // Round half up. A 1-byte entry always divides evenly (remainder 0) and
  // must not be rounded: a stored entry shows 0%.
  const bool roundUp = remainder > 0 && remainder >= uncompressed / 2;
  // An entry can grow only so much; clamp so the subtraction stays in range.
  const int64_t percent = quotient > Wide{1} << 62 ? (int64_t{1} << 62) : static_cast<int64_t>(quotient);
  return std::to_string(100 - percent - (roundUp ? 1 : 0)) + "%";
}

void FillContentsGrid(StringGrid& grid, const zip::ZipBuilder& component) {
  for (int i = 0; i < component.Count(); ++i) {
    const zip::ZipDirEntry& entry = component.DirEntry(i);
    const int row = i + 1;
    grid.SetCell(0, row, std::to_string(row));
    // A member stored as a redirect file shows as stored: the sizes are its own.
    grid.SetCell(1, row, entry.Packed() ? zip::BareEntryName(entry.PackedName) : entry.BareFileName());
    grid.SetCell(3, row, std::to_string(entry.UncompressedSize));
    // A size the archive does not tell is left out, and with it the ratio,
    // rather than shown wrong.
    if (!entry.CompressedSizeKnown) continue;
    grid.SetCell(2, row, std::to_string(entry.CompressedSize));
    grid.SetCell(4, row, CompressionRatio(entry.CompressedSize, entry.UncompressedSize));
  }
}

}  // namespace archives
