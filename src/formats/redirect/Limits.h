#pragma once
// Bounds shared by the redirect-file codecs.
#include <cstdint>

namespace redirect {

// The most any decoder produces unless told otherwise: far above any game
// package, far below what a crafted header could ask for.
constexpr uint64_t kDefaultOutputCap = uint64_t{1} << 30;

}  // namespace redirect
