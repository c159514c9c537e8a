#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <semaphore.h>

namespace namedmutex {

NamedMutex::NamedMutex(std::string name) : path_("/" + std::move(name)), handle_(nullptr) {
  sem_t* sem = sem_open(path_.c_str(), O_CREAT, 0600, 1);
  if (sem != SEM_FAILED) handle_ = sem;
}

NamedMutex::~NamedMutex() {
  if (!handle_) return;
  sem_close(static_cast<sem_t*>(handle_));
  // Fails harmlessly when another copy has removed the name already.
  sem_unlink(path_.c_str());
}

}  // namespace namedmutex
