#pragma once
// Runs the built corvane-cli as a user would and captures what it prints.
#include <memory>
#include <string>
#include <vector>

#include "support/TestEnv.h"

struct CliResult {
  int status = -1;
  std::string out, err;
};

// Runs corvane-cli with the arguments (no shell involved); stdin is empty.
// With a working folder, it runs there. `extraEnvironment` ("NAME=value")
// is added to this process's environment.
CliResult RunCli(const std::vector<std::string>& args, const std::string& workingFolder = {},
                 const std::vector<std::string>& extraEnvironment = {});

// corvane-cli started and not yet waited for, so that a test can run two
// at once. Its output goes to files until it ends.
struct CliProcess {
  int pid = -1;
  std::unique_ptr<TempDir> capture;
  std::string errPath;  // what it has written to standard error so far
};
CliProcess StartCli(const std::vector<std::string>& args, const std::string& workingFolder = {},
                    const std::vector<std::string>& extraEnvironment = {});
CliResult WaitCli(CliProcess& process);

// A demo game in a temporary folder, and the options that point at it.
class DemoFixture {
 public:
  explicit DemoFixture(int game = 1);  // the Game value the demo stands for
  TempDir Dir;
  std::string Home, Prefix, Game, Archives;
  // RunCli with --home and --wine-prefix of the demo in front.
  CliResult Run(const std::vector<std::string>& args, const std::string& workingFolder = {},
                const std::vector<std::string>& extraEnvironment = {});
  CliProcess Start(const std::vector<std::string>& args);
};
