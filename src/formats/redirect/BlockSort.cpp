#include "formats/redirect/BlockSort.h"

#include <divsufsort.h>

#include <algorithm>
#include <vector>

#include "formats/redirect/Bytes.h"
#include "formats/redirect/Parallel.h"

namespace redirect {

namespace {

constexpr size_t kHeader = 12;

// One block's record into out, which has room for N + 1 + 12 bytes.
void SortBlock(const unsigned char* block, uint32_t n, std::vector<unsigned char>& flipped, std::vector<saidx_t>& sa,
               char* out) {
  // The order wanted compares bytes upwards and puts a suffix after every
  // longer one it begins. A common suffix sort does the opposite on both
  // counts; on the bytes complemented it is the opposite of the order
  // wanted, row for row, so its result is read backwards.
  flipped.resize(n);
  sa.resize(n);
  for (uint32_t i = 0; i < n; ++i) flipped[i] = static_cast<unsigned char>(~block[i]);
  divsufsort(flipped.data(), sa.data(), static_cast<saidx_t>(n));
  char* last = out + kHeader;
  uint32_t firstRow = n, lastRow = 0;  // the suffix at position 1 is the empty one when n is 1
  for (uint32_t row = 0; row < n; ++row) {
    const auto pos = static_cast<uint32_t>(sa[n - 1 - row]);
    if (pos == 0) {
      lastRow = row;
      last[row] = static_cast<char>(block[0]);  // no byte before it: a copy of the first
    } else {
      if (pos == 1) firstRow = row;
      last[row] = static_cast<char>(block[pos - 1]);
    }
  }
  last[n] = static_cast<char>(block[n - 1]);  // the empty suffix, always the last row
  SetU32(out, n);
  SetU32(out + 4, firstRow);
  SetU32(out + 8, lastRow);
}

}  // namespace

std::string BlockSortEncode(std::string_view in, unsigned threads) {
  const size_t blocks = (in.size() + kBlockSortMaxBlock - 1) / kBlockSortMaxBlock;
  std::string out(in.size() + blocks * (kHeader + 1), '\0');
  const unsigned workers = WorkerCount(threads, blocks, 1);
  std::vector<std::vector<unsigned char>> flipped(workers);
  std::vector<std::vector<saidx_t>> sa(workers);
  ForEachPiece(blocks, workers, [&](unsigned worker, size_t i) {
    const size_t begin = i * kBlockSortMaxBlock;
    const auto n = static_cast<uint32_t>(std::min<size_t>(kBlockSortMaxBlock, in.size() - begin));
    SortBlock(reinterpret_cast<const unsigned char*>(in.data()) + begin, n, flipped[worker], sa[worker],
              &out[begin + i * (kHeader + 1)]);
  });
  return out;
}

bool BlockSortDecode(std::string_view in, std::string& out, std::string& error, uint64_t cap) {
  out.clear();
  std::vector<uint32_t> next;
  for (size_t pos = 0; pos < in.size();) {
    if (in.size() - pos < kHeader) {
      error = "a sorted block's header is cut short at byte " + std::to_string(pos);
      return false;
    }
    const uint32_t n = GetU32(in.data() + pos), first = GetU32(in.data() + pos + 4), last = GetU32(in.data() + pos + 8);
    if (n < 1 || n > kBlockSortMaxBlock) {
      error = "a sorted block's length " + std::to_string(static_cast<int32_t>(n)) + " is outside 1.." +
              std::to_string(kBlockSortMaxBlock);
      return false;
    }
    if (first > n || last > n || first == last) {
      error = "a sorted block's indexes " + std::to_string(static_cast<int32_t>(first)) + " and " +
              std::to_string(static_cast<int32_t>(last)) + " do not fit a block of " + std::to_string(n);
      return false;
    }
    pos += kHeader;
    if (in.size() - pos < size_t{n} + 1) {
      error = "a sorted block of " + std::to_string(n) + " bytes runs past the end";
      return false;
    }
    if (out.size() + n > cap) {
      error = "the sorted blocks hold more than " + std::to_string(cap) + " bytes";
      return false;
    }
    const auto* d = reinterpret_cast<const unsigned char*>(in.data()) + pos;
    // A stable counting sort by byte, the whole block's row counting as the
    // largest key, gives each row the row that follows it in the text.
    uint32_t start[258] = {};
    for (uint32_t i = 0; i <= n; ++i) ++start[(i == last ? 256u : d[i]) + 1];
    for (int k = 1; k < 258; ++k) start[k] += start[k - 1];
    next.resize(size_t{n} + 1);
    for (uint32_t i = 0; i <= n; ++i) next[start[i == last ? 256u : d[i]]++] = i;
    const size_t begin = out.size();
    out.resize(begin + n);
    char* o = &out[begin];
    for (uint32_t k = 0, i = first; k < n; ++k) {
      o[k] = static_cast<char>(d[i]);
      i = next[i];
    }
    pos += size_t{n} + 1;
  }
  return true;
}

}  // namespace redirect
