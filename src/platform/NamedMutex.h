#pragma once
#include <string>

namespace namedmutex {
// Creates (or opens) a named system semaphore that lives until the process
// ends. Whether it existed before is not looked at: a second copy of the
// program runs normally.
void Create(const std::string& name);
}  // namespace namedmutex
