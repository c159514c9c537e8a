#pragma once
// The packages every client of a game has already, which a redirect folder
// never needs: the lists shipped with the program (resources/retail/*.txt)
// and the names the user adds in Settings.ini.
#include <cstdint>
#include <string>
#include <unordered_set>

// The shipped list of a game (0 UT, 2 UT2004, else UT2003): one name a
// line, # comments.
const char* ShippedRetailList(int32_t game);

namespace deps {

// Lower-case package names: the game's shipped list and the user's names
// ([Redirect] Retail= of Settings.ini).
std::unordered_set<std::string> RetailPackages(int32_t game, const std::string& settingsPath);

}  // namespace deps
