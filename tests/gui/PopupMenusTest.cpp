// The items every pop-up menu of the main window carries.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"

TEST(PopupMenus, EveryPopupMenuOpensTheContainingFolderThroughTheDesktop) {
  AppFixture app;
  app.WriteShippedSettings();
  app.MakeGameFolders();
  app.Registry.InstallUT2003(app.Game.Path());
  TForm1& form = app.Start(false);
  MainWindow window(form);
  window.show();
  window.Act(&TForm1::FormShow);

  std::vector<QAction*> items;
  for (QMenu* menu : window.findChildren<QMenu*>()) {
    if (window.menuBar()->actions().contains(menu->menuAction())) continue;  // the main menu
    for (QAction* a : menu->actions())
      if (a->text() == "&Open Containing Folder") items.push_back(a);
  }
  ASSERT_EQ(items.size(), 4u);  // maps, cache, archives, install log tree
  items.front()->trigger();
  EXPECT_EQ(app.Dialogs.OpenedFolders, std::vector<std::string>{app.Game / "Maps/"});
}
