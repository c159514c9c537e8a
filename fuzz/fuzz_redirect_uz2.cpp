// A .uz2 from a stranger: the reader either refuses it with a reason and
// hands back nothing, or its content is within the cap, and compressing that
// content again reads back the same.
#include <string>

#include "FuzzSupport.h"
#include "formats/redirect/ChunkedZlib.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint64_t kCap = 4 << 20;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string out, error;
  if (!redirect::DecompressChunked(bytes, out, error, kCap, 2)) {
    FUZZ_CHECK(!error.empty(), "refused without a reason");
    FUZZ_CHECK(out.empty(), "refused but content kept");
    return 0;
  }
  FUZZ_CHECK(out.size() <= kCap, "content past the cap");
  std::string again;
  FUZZ_CHECK(redirect::DecompressChunked(redirect::CompressChunked(out, 2), again, error, kCap, 1), error);
  FUZZ_CHECK(again == out, "the content compressed again reads back otherwise");
  return 0;
}
