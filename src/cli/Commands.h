#pragma once
// The commands of corvane-cli, one per view and per menu item.
#include <functional>
#include <string>
#include <vector>

namespace cli {

class Session;
using Args = std::vector<std::string>;

struct Command {
  const char* name;
  const char* usage;  // the arguments
  const char* help;   // what it does
  std::function<int(Session&, const Args&)> run;
};

const std::vector<Command>& Commands();

}  // namespace cli
