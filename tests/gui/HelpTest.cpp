// Help through the desktop's opener: what the user sees when there is none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/qt/QtDialogs.h"

TEST(Help, WithoutAProgramToOpenTheManualSaysWhereItIs) {
  TempDir home, game;
  WriteFile(game / "Maps/DM-A.ut2", "map");
  FakeRegistry registry;
  registry.InstallUT2003(game.Path());
  QtDialogs dialogs;
  TForm1 form(home.Path(), registry, dialogs, GameSearch{});
  form.ManualPage = "/usr/share/doc/corvane/manual/index.html";

  // The offscreen desktop has no program to open addresses with.
  QString shown;
  QTimer answer;
  answer.setSingleShot(true);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->done(0);
    } else {
      answer.start(10);  // not open yet
    }
  });
  answer.start(0);
  form.Help2Click();
  EXPECT_TRUE(shown.contains("/usr/share/doc/corvane/manual/index.html")) << shown.toStdString();
}
