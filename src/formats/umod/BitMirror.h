#pragma once
// Reversing the bits of every byte, the step that lets the packages'
// most-significant-bit-first checksum run through a common CRC-32 routine.
// There are several ways to do it, from plain arithmetic to one instruction
// for 32 bytes; the fastest one the processor has is used.
#include <cstddef>
#include <vector>

namespace umod::mirror {

using MirrorFunction = void (*)(const unsigned char* in, unsigned char* out, size_t size);

struct Way {
  const char* name;
  MirrorFunction mirror;
  bool available;  // the processor has the instructions it needs
};

// Every way, fastest first, each with whether it can run here.
std::vector<Way> Ways();

// The fastest way this processor can run.
MirrorFunction Fastest();

}  // namespace umod::mirror
