#pragma once
// The last stage of the .uz chain: INT32 count of symbols, the code tree in
// pre-order (1 = node, 0 + 8 bits = leaf), then the codes, all bits taken
// from the least significant end of each byte.
#include <cstdint>
#include <string>
#include <string_view>

namespace redirect {

// Builds the tree exactly as the game's own tool does, so that a file
// re-encoded from its content comes out byte for byte the same.
std::string HuffmanEncode(std::string_view in);
// False when the count is negative or above cap, the tree is cut short, has
// more than 256 leaves or is deeper than 255, or the bits run out.
bool HuffmanDecode(std::string_view in, std::string& out, std::string& error, uint64_t cap);

}  // namespace redirect
