/*
 * Runs the built program directly with posix_spawn, its standard input from /dev/null and its
 * standard output and error going to files in a temporary folder owned by the returned CliProcess.
 * StartCli returns as soon as the child is launched, and WaitCli must follow to reap it, read both
 * files back and drop the folder. RunCli does the two in a row. DemoFixture builds a demo game and
 * puts the options that point at it in front of each run.
 */
#include "cli/CliRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "demo/DemoGame.h"
#include "settings/ShippedSettings.h"

#ifndef CORVANE_CLI
#define CORVANE_CLI "corvane-cli"
#endif

namespace {
// Reads the descriptor to its end and closes it; a read that returns zero or an error ends the
// loop.
std::string Slurp(int fd) {
  std::string out;
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fd);
  return out;
}
}  // namespace

CliProcess StartCli(const std::vector<std::string>& args, const std::string& workingFolder,
                    const std::vector<std::string>& extraEnvironment) {
  CliProcess process;
  process.capture = std::make_unique<TempDir>();
  std::string outPath = *process.capture / "out";
  process.errPath = *process.capture / "err";
  // The program by full path, so that a working folder of its own does not
  // lose it.
  std::vector<std::string> argv{std::filesystem::absolute(CORVANE_CLI).string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is empty, so a question the program asks reads end of input at once, which the
  // tests count on being taken as No.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, process.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The child changes folder before exec, which is why the program path is made absolute first.
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  std::vector<std::string> environment = extraEnvironment;
  std::vector<char*> cenv;
  for (auto& e : environment) cenv.push_back(e.data());
  // The added entries come ahead of the inherited ones, so a getenv that scans from the front
  // finds the added value of a name set in both, as with HOME in
  // ViewsFailWhenTheStartReportedAProblem.
  for (char** e = environ; *e; ++e) cenv.push_back(*e);
  cenv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), cenv.data()) != 0)
    throw std::runtime_error("cannot start corvane-cli");
  posix_spawn_file_actions_destroy(&actions);
  process.pid = pid;
  return process;
}

CliResult WaitCli(CliProcess& process) {
  int wstatus = 0;
  waitpid(process.pid, &wstatus, 0);
  CliResult r;
  // A normal exit gives its code (exit(2) gives 2), and ending by a signal gives -1.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  // The files are read only after the child has ended, so they hold everything it wrote.
  r.out = Slurp(open((*process.capture / "out").c_str(), O_RDONLY));
  r.err = Slurp(open(process.errPath.c_str(), O_RDONLY));
  process.capture.reset();
  return r;
}

CliResult RunCli(const std::vector<std::string>& args, const std::string& workingFolder,
                 const std::vector<std::string>& extraEnvironment) {
  CliProcess process = StartCli(args, workingFolder, extraEnvironment);
  return WaitCli(process);
}

DemoFixture::DemoFixture(int game) {
  demo::DemoLayout l = demo::MakeDemoGame(Dir.Path(), ShippedSettingsIni(), game);
  Home = l.home;
  Prefix = l.winePrefix;
  Game = l.gameFolder;
  Archives = l.archives;
}

CliResult DemoFixture::Run(const std::vector<std::string>& args, const std::string& workingFolder,
                           const std::vector<std::string>& extraEnvironment) {
  // Global options go first, so Run({"locate"}) runs corvane-cli --home H --wine-prefix P locate.
  std::vector<std::string> all{"--home", Home, "--wine-prefix", Prefix};
  all.insert(all.end(), args.begin(), args.end());
  return RunCli(all, workingFolder, extraEnvironment);
}

CliProcess DemoFixture::Start(const std::vector<std::string>& args) {
  std::vector<std::string> all{"--home", Home, "--wine-prefix", Prefix};
  all.insert(all.end(), args.begin(), args.end());
  return StartCli(all);
}
