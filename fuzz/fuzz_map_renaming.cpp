// The renaming rule on any bare name and prefixes: it ends, and every name
// it yields is a bare file name.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "maintenance/MapRenaming.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  std::vector<std::string> prefixes(provider.ConsumeIntegralInRange<size_t>(0, 6));
  for (auto& prefix : prefixes) prefix = provider.ConsumeRandomLengthString(8);
  const std::string name = provider.ConsumeRemainingBytesAsString();
  if (!text::IsBareFileName(name)) return 0;  // names come from a folder listing

  for (const auto& prefix : prefixes) {
    if (const auto step = maintenance::NextRenamingStep(name, prefix))
      FUZZ_CHECK(text::IsBareFileName(step->newName), name + " -> " + step->newName);
  }
  for (const auto& step : maintenance::RenamingSteps(name, prefixes))
    FUZZ_CHECK(text::IsBareFileName(step), name + " -> " + step);
  return 0;
}
