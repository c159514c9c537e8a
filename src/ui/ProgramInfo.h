#pragma once
// The program's web site and contact address, used by Help and About.
#include <string>

namespace programinfo {
// The program's own site; its help page is kWebSite + kHelpPage.
inline constexpr const char* kWebSite = "https://corvane.org/";
inline constexpr const char* kHelpPage = "index.php?page=60";
inline constexpr const char* kContact = "bugs@corvane.org";

// What Help opens: the local manual as a file address when there is one
// (an installed copy needs no network for its help), else the site's page.
std::string HelpAddress(const std::string& manualPage);
// What Help says when no program could open its address (no browser, no
// desktop opener): where the manual, or the site's page, is to be found.
std::string HelpNotOpenedText(const std::string& manualPage, const std::string& address);
}  // namespace programinfo
