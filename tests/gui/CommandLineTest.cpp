/*
 * Runs the built program as a child process and checks its command line from outside. Help,
 * version and bad options must be answered with no display at all. Named archives and a demo
 * folder must start it under the offscreen platform and write the requested screenshots.
 * RunProgram gathers each run's exit code, standard output and standard error for the checks.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "BuildInfo.h"
#include "support/TestEnv.h"

#ifndef CORVANE_GUI
#define CORVANE_GUI "corvane"
#endif

namespace {

// Runs the built program; without a display unless `offscreen`.
ProcessRun RunProgram(const QStringList& args, bool offscreen) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // With all three variables removed the child finds no display, and offscreen puts back only the
  // platform variable.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  if (offscreen) env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.start(CORVANE_GUI, args);
  // A run that outlasts 60 seconds is killed, so its exit status is not a normal exit and status
  // becomes −1.
  if (!program.waitForFinished(60000)) program.kill();
  ProcessRun r;
  r.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  r.out = program.readAllStandardOutput().toStdString();
  r.err = program.readAllStandardError().toStdString();
  return r;
}

}  // namespace

// With no display at all, the options are still read and answered.
TEST(CommandLine, HelpVersionAndWrongOptionsNeedNoDisplay) {
  ProcessRun help = RunProgram({"--help"}, false);
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--home", "--wine-prefix", "--registry", "--demo", "--tab", "--screenshot", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;

  ProcessRun version = RunProgram({"--version"}, false);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("corvane ") + CORVANE_VERSION + "\n");

  struct Case {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "bogus"},
      {{"--home"}, "home"},
      {{"--tab", "two"}, "--tab takes a number"},
  };
  for (const auto& c : cases) {
    ProcessRun r = RunProgram(c.args, false);
    // Exit code 2 marks a refused command line, apart from the 0 of help and version.
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// Archives named on the command line (as "Open with" passes them) and a
// demo folder right after --demo both start the program.
TEST(CommandLine, ArchivesAndTheDemoFolderAreAccepted) {
  TempDir dir;
  // A prefix holding only a registry header line is what this program start is given.
  WriteFile(dir / "prefix/system.reg", "WINE REGISTRY Version 2\n");
  ProcessRun withFiles = RunProgram(
      {"--home", QString::fromStdString(dir / "home"), "--wine-prefix", QString::fromStdString(dir / "prefix"),
       "--screenshot", QString::fromStdString(dir / "a.png"), QString::fromStdString(dir / "pack.zip")},
      true);
  EXPECT_EQ(withFiles.status, 0) << withFiles.err;
  EXPECT_TRUE(Exists(dir / "a.png"));

  ProcessRun demo = RunProgram({"--demo", QString::fromStdString(dir / "demo"), "--tab", "3", "--screenshot",
                                QString::fromStdString(dir / "b.png")},
                               true);
  EXPECT_EQ(demo.status, 0) << demo.err;
  EXPECT_TRUE(Exists(dir / "b.png"));
  // The demo folder gets its own home, with a settings file inside it.
  EXPECT_TRUE(Exists(dir / "demo/home/Settings.ini"));
}
