// Without a game or an archive folder the views list the root folder; the
// commands must act on what the views list, never on the working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include "lists/GridHelpers.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"

namespace {
class InFolder {
 public:
  explicit InFolder(const std::string& dir) : old_(getcwd(buf_, sizeof buf_)) { EXPECT_EQ(chdir(dir.c_str()), 0); }
  ~InFolder() { EXPECT_EQ(chdir(old_.c_str()), 0); }

 private:
  char buf_[4096];
  std::string old_;
};
}  // namespace

TEST(EmptyFolders, CommandsNeverTouchTheWorkingFolder) {
  AppFixture app;
  app.WriteShippedSettings();
  TempDir work;
  WriteFile(work / "DM-Here.ut2", "map");
  WriteFile(work / "Here.zip", "zip");
  InFolder cwd(work.Path());
  TForm1& form = app.Start();  // no game in the registry: the folders stay empty
  ASSERT_EQ(form.GameEnv.MapsFolder, "");
  ASSERT_EQ(form.Settings.ZipFolder, "");

  // A row as a map list file would give it.
  form.ResetMainGrid(1);
  FillGrid({"DM-Here.ut2\t3\t01/01/2003"}, form.StringGrid1);
  form.StringGrid1.Row = 1;
  app.Dialogs.Answers = {true, true};
  form.Run(&TForm1::DeleteMap1Click);
  app.Dialogs.Answers = {true, true};
  form.Run(&TForm1::UninstallMap1Click);
  EXPECT_TRUE(Exists(work / "DM-Here.ut2"));

  form.SelectTab(kTabArchives);
  form.ResetMainGrid(1);
  FillGrid({"Here.zip\t3\t01/01/2003"}, form.StringGrid1);
  form.StringGrid1.Row = 1;
  app.Dialogs.Answers = {true};
  form.Run(&TForm1::DeleteZip1Click);
  EXPECT_TRUE(Exists(work / "Here.zip"));
}
