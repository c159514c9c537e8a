/*
 * Builds the lower-cased set of retail package names from the game's shipped list, then adds the
 * user's names from the settings file.
 */
#include "deps/RetailPackages.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "settings/RedirectSettings.h"

namespace deps {

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

std::unordered_set<std::string> RetailPackages(int32_t game, const std::string& settingsPath) {
  std::unordered_set<std::string> names;
  const std::string_view list = ShippedRetailList(game);
  for (size_t pos = 0; pos < list.size();) {
    // A line ends at CR, LF or the list's end; a CRLF pair yields an empty line between them,
    // which is skipped.
    const size_t end = std::min(list.find_first_of("\r\n", pos), list.size());
    std::string_view line = list.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (!line.empty() && line.front() != '#') names.insert(Lower(std::string(line)));
  }
  for (const std::string& name : ReadRetailNames(settingsPath)) names.insert(Lower(name));
  return names;
}

}  // namespace deps
