#pragma once
// Text-line files as the program reads and writes them: a line ends at
// CR LF, a lone CR or a lone LF, a NUL byte ends the text, and every line
// written ends with CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace textlines {

// With stopAtNul false a NUL byte is an ordinary character.
std::vector<std::string> SplitLines(const std::string& content, bool stopAtNul = true);
// The same lines as views into the content, which must outlive them: a
// large file is walked line by line without a string per line.
std::vector<std::string_view> LineViews(std::string_view content, bool stopAtNul = true);
std::string JoinLines(const std::vector<std::string>& lines);  // CR LF after each

// Throws files::FileError when the file cannot be read. Byte-order marks at
// the start, one or several, are not part of the first line.
std::vector<std::string> LoadFromFile(const std::string& path);
// The file's text as LoadFromFile splits it: without the byte-order marks
// at its start (LineViews gives the lines).
std::string LoadText(const std::string& path);
// Replaces the file atomically, keeping what followed a NUL byte in the old
// file (see files::WriteFileAtomic); throws files::FileError when that fails.
void SaveToFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace textlines
