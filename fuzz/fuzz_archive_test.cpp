// The archive test on any file: it answers 1 or 0 and reads only what the
// file holds.
#include <string>

#include "FuzzSupport.h"
#include "formats/ZipBuilder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzsupport::Scratch() + "input.exe";
  fuzzsupport::WriteBytes(path, data, size);
  zip::ZipBuilder builder;
  builder.OnMessage = [](int, const std::string&) {};
  const int answer = static_cast<int>(builder.IsZipSFX(path));
  FUZZ_CHECK(answer == 0 || answer == 1, std::to_string(answer));
  return 0;
}
