// An archive from a stranger is listed and extracted into a staging folder:
// nothing may appear outside that folder, nothing inside it but plain files
// under the bare names of the entries reported as written.
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "formats/ZipBuilder.h"
#include "platform/Files.h"

using fuzzsupport::Scratch;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string archive = Scratch() + "input.zip";
  const std::string staging = Scratch() + "staging/";
  // Emptying the scratch folder first means the tree walks below see only what this run made.
  fuzzsupport::EmptyFolder(Scratch());
  fuzzsupport::WriteBytes(archive, data, size);
  files::ForceDirectories(staging);

  zip::ZipBuilder builder;
  // Messages are swallowed; the checks look only at results and files on disk.
  builder.OnMessage = [](int, const std::string&) {};
  // The answer is not used; the call runs on every input before extraction.
  builder.IsZipSFX(archive);
  builder.SetZipFileName(archive);
  builder.ExtrBaseDir = staging;
  builder.ExtrOptions = zip::ZipBuilder::ExtrOverWrite;
  const int written = builder.Extract();

  // Only entries whose result says written are kept, by bare name; two written entries sharing a
  // bare name collapse into one.
  std::set<std::string> writtenNames;
  for (int i = 0; i < builder.Count(); ++i) {
    const std::string bare = builder.DirEntry(i).BareFileName();
    if (builder.Result(i).written) writtenNames.insert(bare);
  }
  // Extract must return a count between zero and the number of entries.
  FUZZ_CHECK(written >= 0 && written <= builder.Count(), std::to_string(written));

  // Tree paths are relative to the scratch folder, with the staging folder itself listed as
  // "staging/"; any other path outside it fails.
  const std::set<std::string> expectedOutside = {"input.zip", "staging/"};
  std::set<std::string> outside;
  for (const auto& path : fuzzsupport::Tree(Scratch()))
    if (path.compare(0, 8, "staging/") != 0 || path == "staging/") outside.insert(path);
  FUZZ_CHECK(outside == expectedOutside, "something was written outside the staging folder");

  size_t files = 0;
  // Names are relative to the staging folder, so a '/' means a subfolder or something inside one.
  for (const auto& name : fuzzsupport::Tree(staging)) {
    FUZZ_CHECK(name.find('/') == std::string::npos, "not a plain file in the staging folder: " + name);
    FUZZ_CHECK(writtenNames.count(name) == 1, "a file no written entry names: " + name);
    ++files;
  }
  // Several written entries sharing one bare name leave fewer files than written, which still
  // passes.
  FUZZ_CHECK(files <= static_cast<size_t>(written), "more files than entries written");
  return 0;
}
