#pragma once
// The .uz file: INT32 signature, the original file name as a package string,
// then the chain's output. Signature 1234 is RLE, block sort, move-to-front,
// Huffman (what servers use); 5678 adds a second RLE before Huffman (the
// maps of the retail disc).
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/redirect/Limits.h"

namespace redirect {

constexpr int32_t kUzSignature = 1234;
constexpr int32_t kUzSignatureDisc = 5678;

struct UzContents {
  int32_t signature = 0;
  std::string name;  // as stored, checked to be a bare file name
  std::string data;
};

// A name a .uz may carry: not empty, no folder part, no drive, no control
// character, not "." or "..", at most 1023 bytes.
bool IsSafeStoredName(std::string_view name);

// name must pass IsSafeStoredName.
std::string EncodeUz(std::string_view data, std::string_view name, int32_t signature = kUzSignature);
bool DecodeUz(std::string_view file, UzContents& out, std::string& error, uint64_t cap = kDefaultOutputCap);

}  // namespace redirect
