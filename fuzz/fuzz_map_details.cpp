// A game package from a stranger: the map details reader either reads the
// details, with a screenshot whose pixels fill its size, or says why not;
// the import walk either lists each needed package once, or says why not.
#include <strings.h>

#include <string>

#include "FuzzSupport.h"
#include "mapinfo/Imports.h"
#include "mapinfo/MapDetails.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const mapinfo::MemorySource source(std::string(reinterpret_cast<const char*>(data), size));
  if (const auto imports = mapinfo::ReadPackageImports(source)) {
    FUZZ_CHECK(imports->guid.empty() || imports->guid.size() == 32, imports->guid);
    const auto& needs = imports->needs;
    for (size_t i = 0; i < needs.size(); ++i)
      for (size_t j = i + 1; j < needs.size(); ++j)
        FUZZ_CHECK(strcasecmp(needs[i].name.c_str(), needs[j].name.c_str()) != 0, "a package listed twice");
  } else {
    FUZZ_CHECK(!imports.Reason().empty(), "imports refused without a reason");
  }
  const auto details = mapinfo::ReadMapDetails(source);
  if (!details) {
    FUZZ_CHECK(!details.Reason().empty(), "refused without a reason");
    return 0;
  }
  const mapinfo::Image& shot = details->screenshot;
  FUZZ_CHECK(shot.width >= 0 && shot.height >= 0, std::to_string(shot.width) + "x" + std::to_string(shot.height));
  if (!shot.Empty())
    FUZZ_CHECK(shot.rgba.size() == static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 4,
               "pixels do not fill the screenshot");
  return 0;
}
