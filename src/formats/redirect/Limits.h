#pragma once
// Bounds shared by the redirect-file codecs.
#include <cstdint>

namespace redirect {

// The most any decoder produces unless told otherwise: far above any game
// package, far below what a crafted header could ask for.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzzing looks for faults, not for how long a lawful output of a gigabyte
// takes to make.
constexpr uint64_t kDefaultOutputCap = uint64_t{1} << 22;
#else
constexpr uint64_t kDefaultOutputCap = uint64_t{1} << 30;
#endif

}  // namespace redirect
