// An installer package from a stranger: its directory is read, every member
// it lists lies inside the file, a name called safe has a usable bare name,
// and a member streams no more than its size.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "umod/UmodPackage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  umod::Package package;
  std::string error;
  if (!umod::ParseBytes(bytes, package, error)) {
    FUZZ_CHECK(!error.empty(), "refused without a reason");
    return 0;
  }
  const std::string path = fuzzsupport::Scratch() + "input.umod";
  fuzzsupport::WriteBytes(path, data, size);
  for (const auto& entry : package.entries) {
    FUZZ_CHECK(entry.offset <= size && entry.size <= size - entry.offset, entry.name);
    if (umod::IsSafeMemberName(entry.name)) {
      const std::string bare = entry.BareName();
      FUZZ_CHECK(!bare.empty() && bare != "." && bare != ".." && bare.find_first_of("/\\") == std::string::npos,
                 entry.name + " -> " + bare);
    }
    uint64_t streamed = 0;
    umod::ExtractMember(
        path, entry,
        [&](const char*, size_t piece) {
          streamed += piece;
          return true;
        },
        error);
    FUZZ_CHECK(streamed <= entry.size, entry.name);
  }
  umod::VerifyChecksum(path, package, error);
  return 0;
}
