// Open Containing Folder: the folder each view's files live in, handed to
// the desktop's file manager.
#include <gtest/gtest.h>

#include "log/InstallLog.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"

TEST(OpenContainingFolder, OpensTheFolderOfWhatEachViewShows) {
  AppFixture app;
  app.PrepareGame();
  WriteFile(app.Home / "Archives/keep", "");
  installlog::SaveInstallLog(app.Home / "UT2K3Install.log",
                             {"DM-Alpha.ut2\t01/02/2003\talpha.zip\t01/02/2003\tZeta.utx\t01/02/2003\t"});
  TForm1& form = app.Start();

  struct Case {
    const char* name;
    int tab;
    std::vector<int> node;  // selected in the install log tree
    std::string folder;     // empty: none to open
  };
  const Case cases[] = {
      {"maps", kTabAll, {}, app.Game / "Maps/"},
      {"list view", kTabListView, {}, app.Game / "Maps/"},
      {"cache", kTabCache, {}, app.Game / "Cache/"},
      {"archives", kTabArchives, {}, app.Home / "Archives/"},
      {"a file of the log", kTabInstallLog, {0, 1}, app.Game / "Textures/"},
      {"an archive of the log", kTabInstallLog, {0}, app.Home / "Archives/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.Settings.ZipFolder = app.Home / "Archives";
    form.SelectTab(c.tab);
    app.WaitForWorkers();
    form.TreeView1.Selected = c.node;
    app.Dialogs.OpenedFolders.clear();
    form.Run(&TForm1::OpenContainingFolder1Click);
    EXPECT_EQ(app.Dialogs.OpenedFolders, std::vector<std::string>{c.folder});
    EXPECT_TRUE(form.LastOutcome.Succeeded());
  }

  // No archive folder chosen, or a folder that is gone: nothing is opened.
  for (const std::string& zipFolder : {std::string(), app.Home / "Gone/"}) {
    form.Settings.ZipFolder = zipFolder;
    form.SelectTab(kTabArchives);
    app.Dialogs.OpenedFolders.clear();
    form.Run(&TForm1::OpenContainingFolder1Click);
    EXPECT_TRUE(app.Dialogs.OpenedFolders.empty());
    EXPECT_EQ(form.StatusBar1.Panels[0], "Folder not Found.");
  }
}
