// An installer package from a stranger: the reader either lists members
// that all lie inside the package's data under safe, distinct names, or
// says why not and lists nothing; a listed member streams no more than its
// size.
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "formats/umod/UmodPackage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  umod::Package package;
  std::string error;
  if (!umod::ParseBytes(bytes, package, error)) {
    FUZZ_CHECK(!error.empty(), "refused without a reason");
    FUZZ_CHECK(package.entries.empty(), "refused but entries kept");
    return 0;
  }
  FUZZ_CHECK(package.fileSize == size, "size differs from the input's");
  FUZZ_CHECK(package.tableOffset + umod::kTrailerSize < package.fileSize, "directory outside the file");
  std::set<std::string> names;
  for (const umod::Entry& entry : package.entries) {
    FUZZ_CHECK(entry.offset + entry.size <= package.tableOffset, "member outside the data: " + entry.name);
    FUZZ_CHECK(umod::IsSafeMemberName(entry.name), "unsafe name listed: " + entry.name);
    FUZZ_CHECK(!entry.BareName().empty(), "empty bare name: " + entry.name);
    names.insert(entry.name);
  }
  FUZZ_CHECK(names.size() == package.entries.size(), "a name listed twice");

  const std::string path = fuzzsupport::Scratch() + "input.umod";
  fuzzsupport::WriteBytes(path, data, size);
  for (const umod::Entry& entry : package.entries) {
    uint64_t streamed = 0;
    umod::ExtractMember(
        path, entry,
        [&](const char*, size_t piece) {
          streamed += piece;
          return true;
        },
        error);
    FUZZ_CHECK(streamed <= entry.size, "more streamed than the size of " + entry.name);
  }
  umod::VerifyChecksum(path, package, error);
  return 0;
}
