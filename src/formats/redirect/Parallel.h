#pragma once
// The redirect codecs' pieces (chunks, blocks) are independent; these run
// them on several threads.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace redirect {

// The worker count for a job of this many pieces: requested, or the
// machine's cores when 0, and never more than a few pieces each are worth.
inline unsigned WorkerCount(unsigned requested, size_t pieces, size_t piecesPerWorker = 4) {
  unsigned n = requested ? requested : std::max(1u, std::thread::hardware_concurrency());
  n = std::min(n, 16u);
  return static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(n, pieces / piecesPerWorker)));
}

// Calls work(worker, i) for every i below count, on workers threads (the
// calling one among them), each taking the next piece when it is done.
template <typename Work>
void ForEachPiece(size_t count, unsigned workers, Work work) {
  std::atomic<size_t> next{0};
  auto loop = [&](unsigned worker) {
    for (size_t i; (i = next.fetch_add(1)) < count;) work(worker, i);
  };
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < workers; ++t) helpers.emplace_back(loop, t);
  loop(0);
  for (auto& h : helpers) h.join();
}

}  // namespace redirect
