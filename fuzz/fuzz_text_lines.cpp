// Text-line files: any bytes split into lines without line breaks in them,
// and lines written and read back are the same lines.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Files.h"
#include "platform/TextLines.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  // Both NUL modes are checked: no line may hold CR or LF, and with stopAtNul no line may hold a
  // NUL.
  for (bool stopAtNul : {true, false}) {
    const std::vector<std::string> lines = textlines::SplitLines(content, stopAtNul);
    for (const auto& line : lines) {
      FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, "a line holds a line break");
      FUZZ_CHECK(!stopAtNul || line.find('\0') == std::string::npos, "a line holds a NUL");
    }
    // JoinLines then SplitLines in the same mode must give back the same list.
    FUZZ_CHECK(textlines::SplitLines(textlines::JoinLines(lines), stopAtNul) == lines, "join and split differ");
  }

  // The file round trip compares the loaded lines with a reload of their saved copy, not with
  // SplitLines.
  const std::string path = fuzzsupport::Scratch() + "input.txt";
  fuzzsupport::WriteBytes(path, content);
  const std::vector<std::string> loaded = textlines::LoadFromFile(path);
  const std::string copy = fuzzsupport::Scratch() + "copy.txt";
  // Without this delete, a SaveToFile that writes nothing would leave the previous input's copy to
  // be loaded and compared.
  files::DeleteFile(copy);
  textlines::SaveToFile(copy, loaded);
  const std::vector<std::string> reloaded = textlines::LoadFromFile(copy);
  FUZZ_CHECK(reloaded == loaded, "lines saved and loaded differ");
  return 0;
}
