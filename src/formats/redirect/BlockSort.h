#pragma once
// The block-sort stage of the .uz chain. Each block of at most 262144 bytes
// becomes: INT32 N, INT32 First (row of the suffix at position 1), INT32 Last
// (row of the whole block), then N + 1 bytes, the byte before each row's
// suffix in sorted order. The sort counts the end of the block as larger
// than every byte, so a suffix sorts after every longer one it begins.
#include <cstdint>
#include <string>
#include <string_view>

namespace redirect {

constexpr uint32_t kBlockSortMaxBlock = 0x40000;

// threads 0: as many as the machine has cores (the blocks are independent).
std::string BlockSortEncode(std::string_view in, unsigned threads = 0);
// False when a header is out of range, the bytes run out, or the output
// would pass cap.
bool BlockSortDecode(std::string_view in, std::string& out, std::string& error, uint64_t cap);

}  // namespace redirect
