// A .uz from a stranger: the reader either refuses it with a reason, or
// gives a safe bare name and content within the cap, and encoding that
// content again reads back the same under the same name.
#include <string>

#include "FuzzSupport.h"
#include "formats/redirect/UzFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint64_t kCap = 4 << 20;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  redirect::UzContents uz;
  std::string error;
  if (!redirect::DecodeUz(bytes, uz, error, kCap)) {
    FUZZ_CHECK(!error.empty(), "refused without a reason");
    FUZZ_CHECK(uz.data.empty() && uz.name.empty(), "refused but content kept");
    return 0;
  }
  FUZZ_CHECK(uz.data.size() <= kCap, "content past the cap");
  FUZZ_CHECK(redirect::IsSafeStoredName(uz.name), "unsafe name read: " + uz.name);
  redirect::UzContents again;
  FUZZ_CHECK(redirect::DecodeUz(redirect::EncodeUz(uz.data, uz.name, uz.signature), again, error, kCap), error);
  FUZZ_CHECK(again.data == uz.data && again.name == uz.name, "the content encoded again reads back otherwise");
  return 0;
}
