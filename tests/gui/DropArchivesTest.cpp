// Archives dropped on the main window: a real drop event, offscreen, copied
// into the archive folder and installed in one run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "log/InstallLog.h"
#include "platform/Files.h"
#include "support/InstallStand.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"

namespace {

// The fixture starts the application on a prepared game, points the archive folder at
// Home/Archives and shows a real main window. Dropped files come from the separate temporary
// folder `downloads`.
class DropArchives : public ::testing::Test, protected InstallStand {
 protected:
  void SetUp() override {
    StartOnGame();
    form->Settings.ZipFolder = app.Home / "Archives";
    window = std::make_unique<MainWindow>(*form);
    window->show();
  }
  std::string Zip(const std::string& path, const std::string& map) {
    // Each fixture zip holds one file named after the map, whose content is "map " followed by
    // that name.
    WriteFile(path, zipfixture::MakeZip({{map, "map " + map, 1041499230}}));
    return path;
  }
  // Sends the drag and, when it is welcome, the drop; returns whether the
  // window took the drag.
  bool Drop(const std::vector<std::string>& paths) {
    // The URLs are local file URLs, as a file manager's drag would carry.
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    // A refused drag-enter means the window would never get the drop, so none is sent.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    // Copying and installing go on in worker threads, and waiting for them lets the checks see the
    // finished result.
    app.WaitForWorkers();
    return true;
  }

  TempDir downloads;
  std::unique_ptr<MainWindow> window;
};

}  // namespace

TEST_F(DropArchives, ThreeArchivesAreCopiedAndInstalledInOneRun) {
  form->PageControl1.ActiveIndex = kTabAll;
  std::vector<int> runTotals;
  // Only the end of a run reports its archive total, so a single entry of 3 shows that all three
  // files went through one run.
  form->OnInstallProgress = [&](const InstallProgress& p) {
    if (p.ended) runTotals.push_back(p.archivesTotal);
  };
  // The third file ends in .exe yet is still taken as an archive.
  ASSERT_TRUE(Drop({Zip(downloads / "a.zip", "DM-A.ut2"), Zip(downloads / "b.zip", "DM-B.ut2"),
                    Zip(downloads / "c.exe", "CTF-C.ut2")}));

  for (const char* name : {"a.zip", "b.zip", "c.exe"}) EXPECT_TRUE(Exists(app.Home / "Archives/" + name)) << name;
  for (const char* map : {"DM-A.ut2", "DM-B.ut2", "CTF-C.ut2"}) EXPECT_TRUE(Exists(app.Game / "Maps/" + map)) << map;
  EXPECT_EQ(runTotals, std::vector<int>{3});
  EXPECT_EQ(Log().size(), 3u);
  // The window switches to the Archives tab after the drop, away from the All tab set above.
  EXPECT_EQ(form->PageControl1.ActiveIndex, kTabArchives);
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
  EXPECT_TRUE(app.Dialogs.Messages.empty());
}

TEST_F(DropArchives, ANameClashAsksAndNoKeepsTheFoldersArchive) {
  Zip(app.Home / "Archives/pack.zip", "DM-Old.ut2");
  Zip(downloads / "pack.zip", "DM-New.ut2");
  // The one queued answer says no to the replace question.
  app.Dialogs.Answers = {false};
  ASSERT_TRUE(Drop({downloads / "pack.zip"}));

  ASSERT_EQ(app.Dialogs.Questions.size(), 1u);
  EXPECT_EQ(
      app.Dialogs.Questions[0].text,
      "The Archives folder already holds a file named pack.zip.\nReplace it with " + downloads / "pack.zip" + "?");
  EXPECT_EQ(app.Dialogs.Questions[0].caption, "Warning");
  EXPECT_FALSE(Exists(app.Game / "Maps/DM-New.ut2"));
  // Declining keeps the folder's older pack.zip, and neither archive gets installed.
  EXPECT_FALSE(Exists(app.Game / "Maps/DM-Old.ut2"));  // kept, not installed
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(form->PageControl1.ActiveIndex, kTabArchives);
}

TEST_F(DropArchives, ANonArchiveIsRefusedAloneAndNamedBesideArchives) {
  WriteFile(downloads / "notes.txt", "text");
  // With only a non-archive there is nothing to take, so Drop returns false.
  EXPECT_FALSE(Drop({downloads / "notes.txt"}));  // nothing to take: the drag is not welcome

  ASSERT_TRUE(Drop({downloads / "notes.txt", Zip(downloads / "a.zip", "DM-A.ut2")}));
  // Beside an archive, the text file is named in one message and not copied, while the archive is
  // still installed.
  EXPECT_EQ(app.Dialogs.Messages,
            std::vector<std::string>{"These files are not archives and were left alone:\nnotes.txt"});
  EXPECT_FALSE(Exists(app.Home / "Archives/notes.txt"));
  EXPECT_TRUE(Exists(app.Game / "Maps/DM-A.ut2"));
}

// With no Archives folder chosen yet, the drop asks for one, as the
// Archives Folder menu item does, and goes on into it.
TEST_F(DropArchives, WithoutAnArchivesFolderTheDropAsksForOneAndGoesOn) {
  // Clearing ZipFolder is what makes the drop ask for a folder.
  form->Settings.ZipFolder.clear();
  app.Dialogs.FolderChoices = {std::nullopt};  // cancelled: nothing is copied
  ASSERT_TRUE(Drop({Zip(downloads / "a.zip", "DM-A.ut2")}));
  EXPECT_EQ(app.Dialogs.FolderBrowsers.size(), 1u);
  EXPECT_FALSE(Exists(app.Game / "Maps/DM-A.ut2"));
  EXPECT_TRUE(app.Dialogs.Messages.empty());

  // The chosen folder must exist before it is given as the answer.
  files::ForceDirectories(app.Home / "Chosen/");
  app.Dialogs.FolderChoices = {app.Home / "Chosen"};
  ASSERT_TRUE(Drop({downloads / "a.zip"}));
  ASSERT_EQ(app.Dialogs.FolderBrowsers.size(), 2u);
  EXPECT_EQ(app.Dialogs.FolderBrowsers[1].first, "Archives Folder");
  // The stored folder ends with a separator and is written to Settings.ini as well.
  EXPECT_EQ(form->Settings.ZipFolder, app.Home / "Chosen/");
  EXPECT_NE(ReadFile(app.Home / "Settings.ini").find("ZipFolder=" + app.Home / "Chosen/"), std::string::npos);
  EXPECT_TRUE(Exists(app.Home / "Chosen/a.zip"));
  EXPECT_TRUE(Exists(app.Game / "Maps/DM-A.ut2"));
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_EQ(form->StatusBar1.Panels[0], "Installing Finnished.");
}
