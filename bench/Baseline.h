#pragma once
// Runs one of the plain C baseline programs (bench/baseline/*.c, built with
// the benchmarks) as a child process and returns what it printed. Each of
// them times its own work, so neither the process start nor the fixture
// counts on the baseline's side.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef CORVANE_BASELINE_DIR
#error "the benchmarks are built with CORVANE_BASELINE_DIR"
#endif

inline std::string RunBaseline(const std::string& program, const std::vector<std::string>& args) {
  std::string command = std::string("'") + CORVANE_BASELINE_DIR + program + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    if (::pclose(pipe) != 0) output.clear();
  }
  if (output.empty()) {
    std::fprintf(stderr, "baseline %s failed\n", program.c_str());
    std::exit(1);
  }
  return output;
}
