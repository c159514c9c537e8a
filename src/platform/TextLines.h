#pragma once
// Text-line files as the program reads and writes them: a line ends at
// CR LF, a lone CR or a lone LF, a NUL byte ends the text, and every line
// written ends with CR LF.
#include <string>
#include <vector>

namespace textlines {

std::vector<std::string> SplitLines(const std::string& content);
std::string JoinLines(const std::vector<std::string>& lines);  // CR LF after each

// Throws files::FileError when the file cannot be read.
std::vector<std::string> LoadFromFile(const std::string& path);
// Replaces the file atomically; throws files::FileError when that fails.
void SaveToFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace textlines
