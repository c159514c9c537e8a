#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <semaphore.h>

namespace namedmutex {
void Create(const std::string& name) {
  // Held, never closed: the end of the process releases it.
  (void)sem_open(("/" + name).c_str(), O_CREAT, 0600, 1);
}
}  // namespace namedmutex
