// scripts/include-graph.sh over small source trees: it prints which module
// includes which and fails on a circle, naming the modules in it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TestEnv.h"

#ifndef CORVANE_SOURCE_DIR
// When the build does not define the source folder, the script is looked up relative to the
// working directory.
#define CORVANE_SOURCE_DIR "."
#endif

namespace {

// Runs the script through the shell on the tree's src folder and sends stdout and stderr to files
// in scratch, which are then read back.
ProcessRun RunScript(const TempDir& tree, const TempDir& scratch) {
  const std::string command = std::string("'") + CORVANE_SOURCE_DIR + "/scripts/include-graph.sh' '" + tree.Path() +
                              "src' >'" + scratch.Path() + "out' 2>'" + scratch.Path() + "err'";
  ProcessRun run;
  const int raw = std::system(command.c_str());
  // A run that did not exit normally, for example one killed by a signal, gets status -1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFile(scratch / "out");
  run.err = ReadFile(scratch / "err");
  return run;
}

TEST(IncludeGraph, PrintsTheModulesAndFailsOnACircle) {
  TempDir tree, scratch;
  WriteFile(tree / "src/platform/Files.h", "#pragma once\n");
  WriteFile(tree / "src/settings/Settings.cpp", "#include \"settings/Settings.h\"\n#include \"platform/Files.h\"\n");
  WriteFile(tree / "src/settings/Settings.h", "#pragma once\n#include <string>\n");
  WriteFile(tree / "src/ui/qt/View.cpp", "#include \"ui/Form.h\"\n#include \"settings/Settings.h\"\n");
  WriteFile(tree / "src/ui/Form.h", "#pragma once\n#include \"BuildInfo.h\"\n");
  ProcessRun clean = RunScript(tree, scratch);
  EXPECT_EQ(clean.status, 0) << clean.err;
  // Modules are folder paths under src. Includes within a module, system headers and headers of no
  // module, such as BuildInfo.h, give no edge.
  EXPECT_EQ(clean.out,
            "platform ->\n"
            "settings -> platform\n"
            "ui ->\n"
            "ui/qt -> settings ui\n");

  // The window class reaches back into its view, and settings into it.
  WriteFile(tree / "src/ui/Form.cpp", "#include \"ui/qt/View.h\"\n");
  // This closes the loop platform -> ui -> ui/qt -> settings -> platform, so the script must exit
  // with 1.
  WriteFile(tree / "src/platform/Files.cpp", "#include \"ui/Form.h\"\n");
  ProcessRun circle = RunScript(tree, scratch);
  EXPECT_EQ(circle.status, 1);
  EXPECT_NE(circle.err.find("circle"), std::string::npos) << circle.err;
  for (const char* module : {"ui", "ui/qt"}) EXPECT_NE(circle.err.find(module), std::string::npos) << circle.err;
}

}  // namespace
