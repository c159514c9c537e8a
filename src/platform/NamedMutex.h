#pragma once
#include <string>

namespace namedmutex {
// A named system semaphore, created (or opened) when the object is made and
// removed from the system when it is destroyed, so that none is left behind
// once the program has ended. Whether it existed before is not looked at: a
// second copy of the program runs normally. When two copies run, the first
// to end removes the name; the other's handle stays good, and its own
// removal later finds nothing to remove.
class NamedMutex {
 public:
  explicit NamedMutex(std::string name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

 private:
  std::string path_;  // the name as the system knows it, with its leading '/'
  void* handle_;      // sem_t*, or null when it could not be made
};
}  // namespace namedmutex
