#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "support/TestEnv.h"

#ifndef CORVANE_GUI
#define CORVANE_GUI "corvane"
#endif

// With no game to be found the start-up box would wait for an answer that
// nobody gives; a screenshot run answers it and always ends.
TEST(Screenshot, EndsAndSavesThePictureWhenNoGameIsFound) {
  TempDir home, prefix;
  WriteFile(prefix / "system.reg", "WINE REGISTRY Version 2\n");
  const std::string picture = home / "main.png";
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.start(CORVANE_GUI, {"--home", QString::fromStdString(home.Path()), "--wine-prefix",
                              QString::fromStdString(prefix.Path()), "--screenshot", QString::fromStdString(picture)});
  const bool ended = program.waitForFinished(60000);
  if (!ended) program.kill();
  ASSERT_TRUE(ended);
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(Exists(picture));
}
