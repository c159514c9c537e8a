#include "formats/redirect/Rle.h"

#include <algorithm>
#include <cstring>

namespace redirect {

std::string RleEncode(std::string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 5 + 1);
  unsigned char prev = 0;
  unsigned n = 0;
  auto emit = [&] {
    out.append(n < 5 ? n : 5, static_cast<char>(prev));
    if (n >= 5) out.push_back(static_cast<char>(n));
  };
  // The state starts as an empty run of zero bytes, so leading zeros are
  // counted like any other run.
  for (const char c : in) {
    const auto b = static_cast<unsigned char>(c);
    if (b != prev || n == 255) {
      emit();
      prev = b;
      n = 0;
    }
    ++n;
  }
  emit();
  return out;
}

namespace {

// Walks the runs: each(byte, times) for every stretch of output; false
// with a reason when a count is missing or below 5.
template <typename Each>
bool ForEachRun(std::string_view in, std::string& error, Each each) {
  unsigned char prev = 0;
  unsigned n = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (b != prev) {
      prev = b;
      n = 1;
      if (!each(b, 1)) return false;
      continue;
    }
    if (++n < 5) {
      if (!each(b, 1)) return false;
      continue;
    }
    if (++i == in.size()) {
      error = "the run-length data ends where a run's length is due";
      return false;
    }
    // Writers never store a length below 5: the five copies are the run.
    const auto count = static_cast<unsigned char>(in[i]);
    if (count < 5) {
      error = "a run's length " + std::to_string(count) + " is below 5";
      return false;
    }
    if (!each(b, count - 4u)) return false;
    n = 0;
  }
  return true;
}

}  // namespace

bool RleDecode(std::string_view in, std::string& out, std::string& error, uint64_t cap) {
  out.clear();
  // Sized first, so that long runs are filled in place.
  uint64_t size = 0;
  const bool valid = ForEachRun(in, error, [&](unsigned char, unsigned times) {
    size += times;
    if (size <= cap) return true;
    error = "the run-length data expands past " + std::to_string(cap) + " bytes";
    return false;
  });
  if (!valid) return false;
  out.resize(static_cast<size_t>(size));
  char* o = out.data();
  ForEachRun(in, error, [&](unsigned char b, unsigned times) {
    if (times == 1)
      *o++ = static_cast<char>(b);
    else
      o = static_cast<char*>(std::memset(o, b, times)) + times;
    return true;
  });
  return true;
}

}  // namespace redirect
