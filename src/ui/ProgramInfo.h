#pragma once
// The program's web site and contact address, used by Help and About.
namespace programinfo {
// The site behind Help; the help page is kWebSite + kHelpPage.
inline constexpr const char* kWebSite = "https://corvane.sourceforge.io/";
inline constexpr const char* kHelpPage = "index.php?page=60";
inline constexpr const char* kContact = "corvane-bugs@users.sourceforge.io";
}  // namespace programinfo
