#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace {

// The libraries the dynamic loader reports opening (LD_DEBUG=files) while
// the command runs, of those that are only needed for some archives.
std::string ArchiveLibrariesLoadedBy(DemoFixture& demo, const std::vector<std::string>& args) {
  const CliResult r = demo.Run(args, {}, {"LD_DEBUG=files"});
  std::string loaded;
  for (const char* name : {"libzip.so", "libarchive.so", "libcrypto.so"})
    if (r.err.find(std::string("file=") + name) != std::string::npos)
      loaded += std::string(loaded.empty() ? "" : " ") + name;
  return loaded;
}

}  // namespace

// libzip (with OpenSSL) and libarchive (with libxml2, ICU ...) cost a
// start more than the rest of it together: they are opened by the first
// archive that needs them, and a run without such an archive opens neither.
TEST(CliStart, ArchiveLibrariesAreOpenedOnlyForTheirArchives) {
  DemoFixture demo;
  const struct {
    std::vector<std::string> args;
    std::string loaded;
  } cases[] = {
      {{"--help"}, ""},
      {{"zip-info", demo.Archives + "DM-Packaged.ut2mod"}, ""},
      {{"zip-info", demo.Archives + "DM-Plain.zip"}, "libzip.so libcrypto.so"},
      {{"zip-info", demo.Archives + "CTF-Seven.7z"}, "libarchive.so"},
  };
  for (const auto& c : cases) EXPECT_EQ(ArchiveLibrariesLoadedBy(demo, c.args), c.loaded) << c.args.back();
}
