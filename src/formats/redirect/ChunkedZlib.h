#pragma once
// The .uz2 body: independent zlib streams of at most 32768 bytes each, every
// one preceded by its compressed and uncompressed length (little-endian).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/redirect/Limits.h"

namespace redirect {

constexpr uint32_t kUz2ChunkSize = 32768;
constexpr uint32_t kUz2MaxCompressedChunk = 33096;

// threads 0: as many as the machine has cores (the chunks are independent).
std::string CompressChunked(std::string_view data, unsigned threads = 0);

// False with a reason for anything a writer does not produce: sizes out of
// range or past the end, a damaged stream, a stream that inflates to other
// than its stated size, a total above cap.
bool DecompressChunked(std::string_view file, std::string& out, std::string& error, uint64_t cap = kDefaultOutputCap,
                       unsigned threads = 0);

}  // namespace redirect
