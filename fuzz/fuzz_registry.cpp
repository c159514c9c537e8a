// A Wine registry file from a stranger: every key it names can be looked
// up, and paths are mapped into the prefix.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "FuzzSupport.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/TextLines.h"

// Runs once per process; the scratch files are written afresh for each input in the test function.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

// The input splits into a value name of up to 16 bytes, a Windows path of up to 64, and the rest,
// which becomes the prefix's system.reg.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::string valueName = provider.ConsumeRandomLengthString(16);
  const std::string windowsPath = provider.ConsumeRandomLengthString(64);
  const std::string content = provider.ConsumeRemainingBytesAsString();
  const std::string prefix = fuzzsupport::Scratch() + "prefix/";
  files::ForceDirectories(prefix + "drive_c");
  fuzzsupport::WriteBytes(prefix + "system.reg", content);

  const registry::WineRegistry reg(prefix);
  // Both fixed keys are read with "Folder" and with the fuzzed value name; the results are
  // dropped, so these calls only have to return.
  for (const char* key : {"SOFTWARE\\Unreal Technology\\Installed Apps\\UT2003",
                          "SOFTWARE\\Unreal Technology\\Installed Apps\\UnrealTournament"}) {
    reg.ReadString(key, "Folder");
    reg.ReadString(key, valueName);
  }
  // Each line opening with '[' names a key: the text up to the last ']', or the rest of the line
  // if none, so "[Ab] 7" gives close 3 and key "Ab".
  for (const auto& line : textlines::SplitLines(content)) {
    if (line.empty() || line[0] != '[') continue;
    const size_t close = line.rfind(']');
    const std::string key = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    const registry::Lookup found = reg.ReadString(key, valueName);
    // A lookup that finds no key must hand back no value.
    FUZZ_CHECK(found.keyExists || found.value.empty(), key);
  }
  const std::string mapped = reg.MapPath(windowsPath);
  // A mapped path is either the input unchanged or lies under the prefix.
  FUZZ_CHECK(mapped == windowsPath || mapped.compare(0, prefix.size(), prefix) == 0, windowsPath + " -> " + mapped);
  return 0;
}
