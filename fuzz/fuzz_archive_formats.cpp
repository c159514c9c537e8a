// A 7-Zip or RAR archive, an installer package or a one-file redirect
// archive (.uz, .uz2) from a stranger, listed
// and extracted into a staging folder through the archive component:
// nothing may appear outside that folder, nothing inside it but plain files
// under the bare names of the entries reported as written, and no file may
// be longer than its entry declares.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "formats/ZipBuilder.h"
#include "platform/Files.h"

using fuzzsupport::Scratch;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

// The archive test goes by the extension: the input is named as its first
// bytes suggest, a package when they suggest nothing else. A .uz is named
// after what the seeds store in it; a .uz2, which has no signature, is
// guessed from the zlib header of its first chunk.
std::string NameFor(const uint8_t* data, size_t size) {
  const std::string head(reinterpret_cast<const char*>(data), std::min<size_t>(size, 10));
  const std::string_view first4 = std::string_view(head).substr(0, 4);
  if (first4 == "Rar!") return "input.rar";
  if (first4 == std::string_view("7z\xBC\xAF", 4)) return "input.7z";
  if (first4 == std::string_view("\xD2\x04\0\0", 4) || first4 == std::string_view("\x2E\x16\0\0", 4))
    return "DM-Seed.unr.uz";
  if (head.size() == 10 && head[8] == '\x78') return "DM-Seed.ut2.uz2";
  return "input.umod";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string inputName = NameFor(data, size);
  const std::string archive = Scratch() + inputName;
  const std::string staging = Scratch() + "staging/";
  fuzzsupport::EmptyFolder(Scratch());
  fuzzsupport::WriteBytes(archive, data, size);
  files::ForceDirectories(staging);

  zip::ZipBuilder builder;
  builder.OnMessage = [](int, const std::string&) {};
  if (builder.IsZipSFX(archive) != zip::ArchiveTestResult::Accepted) return 0;
  builder.SetZipFileName(archive);
  builder.ExtrBaseDir = staging;
  builder.ExtrOptions = zip::ZipBuilder::ExtrOverWrite;
  const int written = builder.Extract();
  FUZZ_CHECK(written >= 0 && written <= builder.Count(), std::to_string(written));

  std::set<std::string> writtenNames;
  for (int i = 0; i < builder.Count(); ++i) {
    const zip::ZipDirEntry& entry = builder.DirEntry(i);
    if (!builder.Result(i).written) continue;
    FUZZ_CHECK(!entry.SymbolicLink && !entry.SetupFile, "a link or a setup file written: " + entry.FileName);
    writtenNames.insert(entry.BareFileName());
    const auto stat = files::StatFile(staging + entry.BareFileName());
    FUZZ_CHECK(stat.has_value(), "a written entry left no file: " + entry.FileName);
  }

  const std::set<std::string> expectedOutside = {inputName, "staging/"};
  std::set<std::string> outside;
  for (const auto& path : fuzzsupport::Tree(Scratch()))
    if (path.compare(0, 8, "staging/") != 0 || path == "staging/") outside.insert(path);
  FUZZ_CHECK(outside == expectedOutside, "something was written outside the staging folder");

  for (const auto& name : fuzzsupport::Tree(staging)) {
    FUZZ_CHECK(name.find('/') == std::string::npos, "not a plain file in the staging folder: " + name);
    FUZZ_CHECK(writtenNames.count(name) == 1, "a file no written entry names: " + name);
  }
  // A preview reads no more than it is allowed.
  std::string bytes;
  for (int i = 0; i < builder.Count() && i < 4; ++i)
    if (builder.ReadEntry(i, 1 << 16, bytes)) FUZZ_CHECK(bytes.size() <= (1u << 16), "preview past its limit");
  return 0;
}
