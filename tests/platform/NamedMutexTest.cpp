#include <fcntl.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <unistd.h>

#include <string>

#include "platform/NamedMutex.h"

namespace {
bool SystemHas(const std::string& name) {
  sem_t* sem = sem_open(("/" + name).c_str(), 0);
  if (sem == SEM_FAILED) return false;
  sem_close(sem);
  return true;
}
}  // namespace

// Held while the program runs and gone after it, also when two copies ran
// at once: the first to end removes it, the other's end does not fail.
TEST(NamedMutex, IsLeftBehindByNoRun) {
  const std::string name = "CorvaneTest_" + std::to_string(getpid());
  {
    namedmutex::NamedMutex first(name);
    EXPECT_TRUE(SystemHas(name));
    { namedmutex::NamedMutex second(name); }
    EXPECT_FALSE(SystemHas(name));
  }
  EXPECT_FALSE(SystemHas(name));

  { namedmutex::NamedMutex again(name); }
  EXPECT_FALSE(SystemHas(name));
}
