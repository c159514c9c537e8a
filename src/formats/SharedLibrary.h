#pragma once
// A C library opened when first needed instead of when the program starts.
// libzip brings OpenSSL's libcrypto with it, which costs a start of the
// command line more than everything else it loads; a run that never reads
// a ZIP file should not pay for it.
#include <string>

namespace formats {

class SharedLibrary {
 public:
  // `soname` is the name the program was built against (SONAME), so the
  // library opened is the one whose headers it was compiled with.
  explicit SharedLibrary(const char* soname);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Looks `name` up, or notes why it cannot and leaves `function` null.
  template <class F>
  void Bind(F*& function, const char* name) {
    function = reinterpret_cast<F*>(Symbol(name));
  }
  // True when the library and every bound function were found.
  bool Loaded() const { return error_.empty(); }
  // Why not, in the dynamic loader's words.
  const std::string& Error() const { return error_; }

 private:
  void* Symbol(const char* name);
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace formats
