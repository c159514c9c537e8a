/*
 * Writes and reads the .uz2 chunk sequence, spreading the independent chunks over worker threads
 * through WorkerCount and ForEachPiece. Each worker owns one libdeflate compressor or
 * decompressor, chosen by the worker number that ForEachPiece passes in, so none is shared between
 * threads. Compression writes into fixed slots and compacts them afterwards. Decompression first
 * validates every header in one pass, then inflates each chunk straight into its place in out.
 */
#include "formats/redirect/ChunkedZlib.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "formats/redirect/Bytes.h"
#include "formats/redirect/Parallel.h"

namespace redirect {

namespace {

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

// For example, 70000 bytes give 3 chunks of 32768, 32768 and 4464 bytes.
std::string CompressChunked(std::string_view data, unsigned threads) {
  const size_t chunks = (data.size() + kUz2ChunkSize - 1) / kUz2ChunkSize;
  const unsigned workers = WorkerCount(threads, chunks);
  // Each chunk goes into its own slot of the largest size it can take, so
  // that the workers never wait for each other; the slots are closed up after.
  constexpr size_t kSlot = 8 + kUz2MaxCompressedChunk;
  std::string out(chunks * kSlot, '\0');
  std::vector<uint32_t> used(chunks);
  std::vector<std::unique_ptr<libdeflate_compressor, CompressorFree>> compressors(workers);
  // Level 6, as the game's own tool and gzip's default.
  for (auto& c : compressors) c.reset(libdeflate_alloc_compressor(6));
  ForEachPiece(chunks, workers, [&](unsigned worker, size_t i) {
    const size_t begin = i * kUz2ChunkSize;
    const size_t length = std::min<size_t>(kUz2ChunkSize, data.size() - begin);
    char* slot = &out[i * kSlot];
    const size_t written = libdeflate_zlib_compress(compressors[worker].get(), data.data() + begin, length, slot + 8,
                                                    kUz2MaxCompressedChunk);
    // Each record holds the compressed size, then the uncompressed size, then the zlib stream.
    SetU32(slot, static_cast<uint32_t>(written));
    SetU32(slot + 4, static_cast<uint32_t>(length));
    used[i] = static_cast<uint32_t>(8 + written);
  });
  size_t end = 0;
  for (size_t i = 0; i < chunks; ++i) {
    // Slots are compacted in file order. Since end never passes i * kSlot, each record only moves
    // towards the start, and memmove copes with the overlap.
    if (end != i * kSlot) std::memmove(&out[end], &out[i * kSlot], used[i]);
    end += used[i];
  }
  out.resize(end);
  return out;
}

bool DecompressChunked(std::string_view file, std::string& out, std::string& error, uint64_t cap, unsigned threads) {
  out.clear();
  struct Chunk {
    // Byte offsets and lengths: in and inSize within file, out and outSize within out.
    size_t in, inSize, out, outSize;
  };
  std::vector<Chunk> chunks;
  // The headers are walked first: every size is known before anything is
  // inflated or allocated.
  uint64_t total = 0;
  for (size_t pos = 0; pos < file.size();) {
    if (file.size() - pos < 8) {
      error = "a chunk header is cut short at byte " + std::to_string(pos);
      return false;
    }
    const uint32_t compSize = GetU32(file.data() + pos), uncompSize = GetU32(file.data() + pos + 4);
    if (compSize == 0 || compSize > kUz2MaxCompressedChunk) {
      error = "a chunk's compressed size " + std::to_string(compSize) + " at byte " + std::to_string(pos) +
              " is outside 1.." + std::to_string(kUz2MaxCompressedChunk);
      return false;
    }
    if (uncompSize == 0 || uncompSize > kUz2ChunkSize) {
      error = "a chunk's size " + std::to_string(uncompSize) + " at byte " + std::to_string(pos) + " is outside 1.." +
              std::to_string(kUz2ChunkSize);
      return false;
    }
    if (compSize > file.size() - pos - 8) {
      error = "a chunk at byte " + std::to_string(pos) + " runs past the end of the file";
      return false;
    }
    // Checked before adding, so total never exceeds cap and the resize below stays within it.
    if (total + uncompSize > cap) {
      error = "the content would be larger than " + std::to_string(cap) + " bytes";
      return false;
    }
    chunks.push_back({pos + 8, compSize, static_cast<size_t>(total), uncompSize});
    total += uncompSize;
    pos += 8 + size_t{compSize};
  }
  out.resize(total);
  const unsigned workers = WorkerCount(threads, chunks.size());
  std::vector<std::unique_ptr<libdeflate_decompressor, DecompressorFree>> decompressors(workers);
  for (auto& d : decompressors) d.reset(libdeflate_alloc_decompressor());
  // The first bad chunk in file order is the one reported.
  std::atomic<size_t> firstBad{chunks.size()};
  std::vector<std::string> reasons(chunks.size());
  ForEachPiece(chunks.size(), workers, [&](unsigned worker, size_t i) {
    // Chunks after the lowest bad one found so far are skipped. Those before it still run, since
    // one of them may be bad too.
    if (i > firstBad.load()) return;
    const Chunk& c = chunks[i];
    size_t got = 0;
    const libdeflate_result r = libdeflate_zlib_decompress(decompressors[worker].get(), file.data() + c.in, c.inSize,
                                                           &out[c.out], c.outSize, &got);
    if (r == LIBDEFLATE_SUCCESS && got == c.outSize) return;
    if (r == LIBDEFLATE_SUCCESS || r == LIBDEFLATE_SHORT_OUTPUT)
      reasons[i] = "inflates to fewer bytes than its stated " + std::to_string(c.outSize);
    else if (r == LIBDEFLATE_INSUFFICIENT_SPACE)
      reasons[i] = "inflates to more bytes than its stated " + std::to_string(c.outSize);
    else
      reasons[i] = "is not a valid zlib stream";
    // Lowers firstBad to i unless a smaller index is already there; a failed compare reloads seen
    // and the loop tries again. reasons[i] is written only by the worker handling chunk i, and it
    // is read only after ForEachPiece has joined every thread.
    for (size_t seen = firstBad.load(); i < seen && !firstBad.compare_exchange_weak(seen, i);) {
    }
  });
  if (firstBad.load() < chunks.size()) {
    const size_t bad = firstBad.load();
    // in - 8 is the position of the chunk's header.
    error = "the chunk at byte " + std::to_string(chunks[bad].in - 8) + " " + reasons[bad];
    // Any partly inflated output is dropped on failure.
    out.clear();
    return false;
  }
  return true;
}

}  // namespace redirect
