#include "formats/redirect/Rle.h"

#include <algorithm>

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

bool RleDecode(std::string_view in, std::string& out, std::string& error, uint64_t cap) {
  out.clear();
  out.reserve(std::min<uint64_t>(cap, in.size() + in.size() / 4));
  unsigned char prev = 0;
  unsigned n = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (out.size() >= cap) {
      error = "the run-length data expands past " + std::to_string(cap) + " bytes";
      return false;
    }
    out.push_back(static_cast<char>(b));
    if (b != prev) {
      prev = b;
      n = 1;
      continue;
    }
    if (++n < 5) continue;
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
    if (out.size() + (count - 5u) > cap) {
      error = "the run-length data expands past " + std::to_string(cap) + " bytes";
      return false;
    }
    out.append(count - 5u, static_cast<char>(b));
    n = 0;
  }
  return true;
}

}  // namespace redirect
