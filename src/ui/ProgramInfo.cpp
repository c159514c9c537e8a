#include "ui/ProgramInfo.h"

#include <cstdio>

namespace programinfo {

std::string HelpAddress(const std::string& manualPage) {
  if (manualPage.empty()) return std::string(kWebSite) + kHelpPage;
  // A file address: every byte outside the unreserved set and '/' is
  // escaped, so spaces, '#' and '?' in the folder name stay part of the path.
  std::string url = "file://";
  for (unsigned char c : manualPage) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      url += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

std::string HelpNotOpenedText(const std::string& manualPage, const std::string& address) {
  if (manualPage.empty()) return "No program to open web pages was found.\nThe help is on the web at:\n" + address;
  return "No program to open the manual was found.\nThe manual is at:\n" + manualPage;
}

}  // namespace programinfo
