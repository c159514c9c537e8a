// The items every pop-up menu of the main window carries.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "mapinfo/PackageWriter.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"

TEST(PopupMenus, EveryPopupMenuOpensTheContainingFolderThroughTheDesktop) {
  AppFixture app;
  app.PrepareGame();
  TForm1& form = app.Start(false);
  MainWindow window(form);
  window.show();
  window.Act(&TForm1::FormShow);

  std::vector<QAction*> items;
  for (QMenu* menu : window.findChildren<QMenu*>()) {
    // findChildren also returns the menu bar's own menus; those are skipped by their menuAction.
    if (window.menuBar()->actions().contains(menu->menuAction())) continue;  // the main menu
    for (QAction* a : menu->actions())
      if (a->text() == "&Open Containing Folder") items.push_back(a);
  }
  ASSERT_EQ(items.size(), 4u);  // maps, cache, archives, install log tree
  // The first item found belongs to the maps menu; the desktop call is recorded in OpenedFolders
  // instead of opening anything.
  items.front()->trigger();
  EXPECT_EQ(app.Dialogs.OpenedFolders, std::vector<std::string>{app.Game / "Maps/"});
}

TEST(PopupMenus, TheMapMenuMakesRedirectFilesOnAWorkerAndShowsTheCounts) {
  AppFixture app;
  // The game is built by hand so that Maps holds only DM-Own.ut2, a package made by
  // MakeMapPackage.
  app.WriteShippedSettings();
  app.MakeGameFolders();
  app.Registry.InstallUT2003(app.Game.Path());
  WriteFile(app.Game / "Maps/DM-Own.ut2", mapinfo::MakeMapPackage({}));
  TempDir site;
  TForm1& form = app.Start(false);
  MainWindow window(form);
  // Without this the worker's counts would never reach the status panel.
  form.OnRepaint = [&window] { window.Render(); };
  window.show();
  window.Act(&TForm1::FormShow);

  QMenu* maps = nullptr;
  for (QMenu* menu : window.findChildren<QMenu*>())
    for (QAction* a : menu->actions())
      if (a->text() == "Auto &Rename Maps") maps = menu;
  ASSERT_NE(maps, nullptr);
  QStringList texts;
  // Separators are written as "-" so the expected list can show where they fall.
  for (QAction* a : maps->actions()) texts << (a->isSeparator() ? QString("-") : a->text());
  const int clear = static_cast<int>(texts.indexOf("&Clear List View"));
  ASSERT_GE(clear, 0);
  EXPECT_EQ(texts.mid(clear + 1, 5), (QStringList{"-", "Make Redirec&t Files...", "&Export to Server Rotation...",
                                                  "&Import from Server Rotation", "-"}));

  // This queued folder answers the redirect command's folder question with site.
  app.Dialogs.FolderChoices.push_back(site.Path());
  // clear + 1 is a separator, so clear + 2 is Make Redirect Files.
  maps->actions()[clear + 2]->trigger();
  // The redirect files are written on a worker; without this wait the checks would race it.
  app.WaitForWorkers();
  EXPECT_TRUE(Exists(site / "DM-Own.ut2.uz2"));
  ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
  auto* panel = window.findChild<QLabel*>("StatusPanel0");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->text().startsWith("Redirect Files: 1 written")) << panel->text().toStdString();
}
