#include "formats/SharedLibrary.h"

#include <dlfcn.h>

namespace formats {

SharedLibrary::SharedLibrary(const char* soname) {
  // Never closed: its functions are held for the life of the program.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : std::string("cannot open ") + soname;
  }
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* symbol = dlsym(handle_, name);
  if (!symbol && error_.empty()) {
    const char* why = dlerror();
    error_ = why ? why : std::string("missing ") + name;
  }
  return symbol;
}

}  // namespace formats
