#pragma once
// Stand-ins for the folder-listing helpers of lists/ until they are shared;
// same meaning, to be replaced by them.
#include <string>
#include <vector>

namespace archives::pending {
void ListFolder(std::vector<std::string>& list, const std::string& folder, bool details);
void FilterByExtensions(std::vector<std::string>& list, const std::string& first, const std::string& second);
std::string LineFileName(const std::string& line);
}  // namespace archives::pending
