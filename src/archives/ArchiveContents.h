#pragma once
// What the archive contents window shows of a listed archive.
#include <cstdint>
#include <string>

class StringGrid;
namespace zip {
class ZipBuilder;
}

namespace archives {

// How much smaller the entry got, as a whole percentage with "%": 100 less
// compressed * 100 / uncompressed, rounded half up; "0%" for an empty entry.
std::string CompressionRatio(uint64_t compressed, uint64_t uncompressed);

// Rows 1.. of the grid from the component's listed entries: number, bare
// file name, compressed size, uncompressed size, ratio. The grid must
// already have the rows (ResetGrid).
void FillContentsGrid(StringGrid& grid, const zip::ZipBuilder& component);

}  // namespace archives
