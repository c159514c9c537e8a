#pragma once
// The median wall time of a few runs of the same work, in milliseconds:
// steadier than the mean on a machine that does other things too.
#include <algorithm>
#include <chrono>
#include <vector>

template <typename F>
double MedianMs(int rounds, F&& work) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}
