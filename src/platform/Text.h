#pragma once
// Small text helpers shared by every subsystem: ASCII and locale case
// handling, file-name parts and trailing path delimiters.
#include <string>
#include <vector>

namespace text {

constexpr char kPathDelimiter = '/';

// ASCII case: only A-Z and a-z are folded.
std::string AsciiUpper(std::string s);
std::string AsciiLower(std::string s);
bool SameText(const std::string& a, const std::string& b);
bool StartsWithText(const std::string& s, const std::string& prefix);

// Locale case: the user's locale folds every letter it knows (UTF-8 aware).
std::string LocaleUpper(const std::string& s);
bool LocaleContainsText(const std::string& haystack, const std::string& needle);
// Locale-aware, case-sensitive ordering (strcoll); < 0, 0 or > 0.
int LocaleCompare(const std::string& a, const std::string& b);

// The extension of a file name: from the last dot after the last path
// delimiter to the end, dot included; empty when there is none.
std::string ExtractFileExt(const std::string& name);
// The part after the last path delimiter.
std::string ExtractFileName(const std::string& path);
// The folder part, with its trailing delimiter.
std::string ExtractFilePath(const std::string& path);
std::string IncludeTrailingDelimiter(const std::string& folder);

std::vector<std::string> Split(const std::string& s, char sep);
std::string Join(const std::vector<std::string>& parts, const std::string& sep);

// True when the name is a bare file name: not empty, not "." or "..", and
// without a path delimiter (either slash), a drive colon or a NUL.
bool IsBareFileName(const std::string& name);

}  // namespace text
