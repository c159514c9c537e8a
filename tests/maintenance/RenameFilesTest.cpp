#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "MaintenanceFixture.h"
#include "log/InstallLog.h"
#include "maintenance/RenameJournal.h"
#include "platform/Files.h"

namespace {

// Records the status text at every repaint of the main window, and runs
// something at the first progress text.
struct RenameRun : MaintenanceFixture {
  std::vector<std::string> repaints;
  std::function<void()> atFirstProgress;
  RenameRun() {
    Form().OnRepaint = [this] {
      const std::string& text = Status();
      // Progress shows while the run holds the busy flag.
      const bool progress = Form().RenamerState == 1 && text.rfind("Renaming Map ", 0) == 0;
      repaints.push_back(progress ? text : "(other) " + text);
      if (progress && atFirstProgress) {
        auto once = std::move(atFirstProgress);
        atFirstProgress = nullptr;
        once();
      }
    };
  }
  std::vector<std::string> Progress() const {
    std::vector<std::string> out;
    for (const auto& t : repaints)
      if (t.rfind("(other) ", 0) != 0) out.push_back(t);
    return out;
  }
  int Finishes() const {
    return static_cast<int>(std::count(repaints.begin(), repaints.end(), "(other) Map Renaming Finished."));
  }
};

}  // namespace

TEST(RenameFiles, TwoMapsOfTwoStepsEachWithProgressAndLogRewrite) {
  RenameRun t;
  t.ListMaps({"dmfoo.ut2", "ctf bar.ut2", "Plain Name.ut2"});
  t.WriteLog({Record({"dmfoo.ut2", "foo.zip", "dmfoo.ut2"}), Record({"ctf bar.ut2", "bar.zip"}),
              Record({"xdmfoo.ut2", "x.zip"}), Record({"plain name.ut2", "p.zip"})});
  t.Form().RenameMaps1Click();
  t.app.WaitForWorkers();

  EXPECT_EQ(t.Progress(), (std::vector<std::string>{"Renaming Map 1 of 3", "Renaming Map 1 of 3", "Renaming Map 2 of 3",
                                                    "Renaming Map 2 of 3"}));
  EXPECT_EQ(ReadFile(t.Maps("DM-Foo.ut2")), "dmfoo.ut2");
  EXPECT_EQ(ReadFile(t.Maps("CTF-Bar.ut2")), "ctf bar.ut2");
  EXPECT_TRUE(Exists(t.Maps("Plain Name.ut2")));  // no prefix: spaces kept, file untouched
  EXPECT_FALSE(Exists(t.Maps("dmfoo.ut2")));
  // Automatic runs replace the first naming field of each line only; a
  // longer name that contains the map's name is another file; a map that
  // took no step is named as listed.
  EXPECT_EQ(t.Log(), (std::vector<std::string>{Record({"DM-Foo.ut2", "foo.zip", "dmfoo.ut2"}),
                                               Record({"CTF-Bar.ut2", "bar.zip"}), Record({"xdmfoo.ut2", "x.zip"}),
                                               Record({"Plain Name.ut2", "p.zip"})}));
  EXPECT_EQ(t.Status(), "Map Renaming Finished.");
  EXPECT_EQ(t.Form().RenamerState, 0);
}

TEST(RenameFiles, AMapAlreadyInFormGivesTheLogItsListedSpelling) {
  RenameRun t;
  t.ListMaps({"DM-Antalus.ut2"});
  t.WriteLog({Record({"DM-ANTALUS.UT2", "antalus.zip", "AntalusTex.utx"})});
  t.Form().RenameMap1Click();
  t.app.WaitForWorkers();
  EXPECT_EQ(t.Progress(), std::vector<std::string>{"Renaming Map 1 of 1"});
  EXPECT_EQ(ReadFile(t.Maps("DM-Antalus.ut2")), "DM-Antalus.ut2");
  EXPECT_EQ(t.Log(), std::vector<std::string>{Record({"DM-Antalus.ut2", "antalus.zip", "AntalusTex.utx"})});
}

TEST(RenameFiles, ASecondRunWhileOneIsGoingEndsSilently) {
  RenameRun t;
  t.ListMaps({"dmfoo.ut2", "dmbar.ut2"});
  t.atFirstProgress = [&] {
    t.Form().RenameMaps1Click();
    // The first run waits for this step, so only the second run's start
    // can come in; it must end there.
    t.app.Queue.PumpUntil([] { return mainthread::ActiveWorkers() == 1; });
  };
  t.Form().RenameMaps1Click();
  t.app.WaitForWorkers();
  EXPECT_EQ(t.Progress().size(), 4u);
  EXPECT_EQ(t.Finishes(), 1);
  EXPECT_TRUE(Exists(t.Maps("DM-Foo.ut2")));
  EXPECT_TRUE(Exists(t.Maps("DM-Bar.ut2")));
  EXPECT_EQ(t.Form().RenamerState, 0);

  // A run refused by the busy flag touches nothing and leaves the flag.
  t.ListMaps({"dmbaz.ut2"});
  t.Form().RenamerState = 1;
  t.Form().StatusBar1.Panels[0] = "before";
  t.Form().RenameMap1Click();
  t.app.WaitForWorkers();
  EXPECT_TRUE(Exists(t.Maps("dmbaz.ut2")));
  EXPECT_EQ(t.Status(), "before");
  EXPECT_EQ(t.Form().RenamerState, 1);
}

TEST(RenameFiles, LogChangesMadeDuringTheRunAreKept) {
  RenameRun t;
  t.ListMaps({"dmfoo.ut2", "dmbar.ut2"});
  t.WriteLog({Record({"dmfoo.ut2", "foo.zip"}), Record({"gone.ut2", "gone.zip"})});
  t.atFirstProgress = [&] {
    // An install and a removal while the run goes on.
    installlog::AppendLogRecord(t.LogPath(), Record({"dmbar.ut2", "bar.zip"}));
    installlog::RemoveLogRecord(t.LogPath(), Record({"gone.ut2", "gone.zip"}));
  };
  t.Form().RenameMaps1Click();
  t.app.WaitForWorkers();
  EXPECT_EQ(t.Log(), (std::vector<std::string>{Record({"DM-Foo.ut2", "foo.zip"}), Record({"DM-Bar.ut2", "bar.zip"})}));
}

TEST(RenameFiles, FailedRenamesLeaveTheMapAndItsLogAlone) {
  RenameRun t;
  t.ListMaps({"dm-foo.ut2", "dmmissing.ut2"}, false);
  WriteFile(t.Maps("dm-foo.ut2"), "mine");
  WriteFile(t.Maps("DM-Foo.ut2"), "other");  // the new name is taken
  t.WriteLog({Record({"dm-foo.ut2", "foo.zip"}), Record({"dmmissing.ut2", "m.zip"})});
  const auto before = t.Log();
  t.Form().RenameMaps1Click();
  t.app.WaitForWorkers();
  EXPECT_EQ(ReadFile(t.Maps("dm-foo.ut2")), "mine");
  EXPECT_EQ(ReadFile(t.Maps("DM-Foo.ut2")), "other");
  EXPECT_FALSE(Exists(t.Maps("Temp-dm-foo.ut2")));
  EXPECT_FALSE(Exists(t.Maps("DM-Missing.ut2")));
  EXPECT_EQ(t.Log(), before);
  EXPECT_EQ(t.Status(), "Map Renaming Finished. 2 Maps were not Renamed.");
  EXPECT_FALSE(t.Form().LastOutcome.Succeeded());  // the command line exits 1

  // The first step of a two-step name works, the second fails: the map
  // goes back to its old name, which the log still gives it.
  t.ListMaps({"dmbar.ut2"});
  files::SetFaultHook([&](files::FileOp op, const std::string& path) {
    return op == files::FileOp::Rename && path == t.Maps("DM-Bar.ut2");
  });
  t.WriteLog({Record({"dmbar.ut2", "bar.zip"})});
  t.Form().RenameMaps1Click();
  t.app.WaitForWorkers();
  files::SetFaultHook(nullptr);
  EXPECT_TRUE(Exists(t.Maps("dmbar.ut2")));
  EXPECT_FALSE(Exists(t.Maps("DM-bar.ut2")));
  EXPECT_EQ(t.Log(), (std::vector<std::string>{Record({"dmbar.ut2", "bar.zip"})}));
}

TEST(RenameFiles, MissingLogNoPrefixesAndAFailingLogWriteEndInOrder) {
  {
    RenameRun t;  // no install log at all
    t.ListMaps({"dmfoo.ut2"});
    t.Form().RenameMap1Click();
    t.app.WaitForWorkers();
    EXPECT_TRUE(Exists(t.Maps("DM-Foo.ut2")));
    EXPECT_FALSE(Exists(t.LogPath()));
    EXPECT_EQ(t.Form().RenamerState, 0);
  }
  {
    RenameRun t;
    t.app.WriteSettings("[Program]\r\nGame=1\r\n");  // no game types
    t.ListMaps({"dmfoo.ut2"});
    t.Form().RenameMaps1Click();
    t.app.WaitForWorkers();
    EXPECT_TRUE(Exists(t.Maps("dmfoo.ut2")));
    EXPECT_TRUE(t.Progress().empty());
    EXPECT_EQ(t.Status(), "Map Renaming Finished.");
  }
  {
    RenameRun t;
    t.ListMaps({"dmfoo.ut2"});
    t.WriteLog({Record({"dmfoo.ut2", "foo.zip"})});
    files::SetFaultHook([&](files::FileOp op, const std::string&) { return op == files::FileOp::Write; });
    t.Form().RenameMaps1Click();
    t.app.WaitForWorkers();
    files::SetFaultHook(nullptr);
    EXPECT_EQ(t.app.Dialogs.Errors.size(), 1u);
    EXPECT_EQ(t.Form().RenamerState, 0);  // later runs are not refused
    // The log could not follow: the map is back under the name it gives.
    EXPECT_EQ(t.Log(), (std::vector<std::string>{Record({"dmfoo.ut2", "foo.zip"})}));
    EXPECT_TRUE(Exists(t.Maps("dmfoo.ut2")));
    EXPECT_FALSE(Exists(t.Maps("DM-Foo.ut2")));
    EXPECT_EQ(t.Status(), "Map Renaming Finished. 1 Map was not Renamed.");
  }
}

TEST(RenameFiles, NothingToRename) {
  MaintenanceFixture t;
  t.ListMaps({});
  t.Form().RenameMaps1Click();
  EXPECT_EQ(t.Status(), "No Maps to Rename.");
  t.Form().RenameMap1Click();
  EXPECT_EQ(t.Status(), "Select Map To Rename.");
  EXPECT_EQ(mainthread::ActiveWorkers(), 0);
}

namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : files::ListDirectory(folder)) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A run stopped after any number of changes to the disk (every later one
// fails, as after a kill) is settled by the next start: each map is under
// its old name or its new one and the log names it so.
TEST(RenameFiles, ARunStoppedAtAnyStepIsSettledByTheNextStart) {
  struct Map {
    std::string listed, renamed;
  };
  const std::vector<Map> maps{{"dmfoo.ut2", "DM-Foo.ut2"},
                              {"ctf bar.ut2", "CTF-Bar.ut2"},
                              {"DM-Ok.ut2", "DM-Ok.ut2"},
                              {"Plain.ut2", "Plain.ut2"}};
  int stops = 0;
  for (int stopAt = 0;; ++stopAt) {
    SCOPED_TRACE("stopped after " + std::to_string(stopAt) + " changes");
    RenameRun t;
    std::vector<std::string> listed, records;
    for (const Map& m : maps) {
      listed.push_back(m.listed);
      records.push_back(Record({m.listed, m.listed + ".zip"}));
    }
    t.ListMaps(listed);
    t.WriteLog(records);
    int changes = 0;
    files::SetFaultHook(
        [&](files::FileOp op, const std::string&) { return op != files::FileOp::Read && ++changes > stopAt; });
    t.Form().RenameMaps1Click();
    t.app.WaitForWorkers();
    files::SetFaultHook(nullptr);
    if (changes <= stopAt) break;  // the run was over before that change
    ++stops;

    t.app.Dialogs.Errors.clear();
    t.Form().FinishInterruptedRenames();
    EXPECT_TRUE(t.app.Dialogs.Errors.empty());
    const std::vector<std::string> log = t.Log();
    ASSERT_EQ(log.size(), maps.size());
    for (size_t i = 0; i < maps.size(); ++i) {
      const std::string name = installlog::SplitRecordFields(log[i]).at(0);
      EXPECT_TRUE(name == maps[i].listed || name == maps[i].renamed) << name;
      EXPECT_EQ(ReadFile(t.Maps(name)), maps[i].listed) << "the log names a map that is not there";
    }
    const std::vector<std::string> inMaps = FilesIn(t.app.Game / "Maps/");
    EXPECT_EQ(inMaps.size(), maps.size()) << ::testing::PrintToString(inMaps);
    for (const std::string& home : FilesIn(t.app.Home.Path()))
      EXPECT_EQ(home.find(".journal"), std::string::npos) << home;
    if (HasFailure()) break;
  }
  EXPECT_GE(stops, 12);
}

TEST(RenameFiles, AJournalOfAnotherLiveRunIsLeftAlone) {
  RenameRun t;
  t.ListMaps({"dmfoo.ut2"});
  // A run of this process that is still going: its journal is not settled
  // by a start in between (a manual rename, say).
  maintenance::RenameJournal live(t.app.Home.Path(), t.app.Game / "Maps/", t.LogPath(),
                                  maintenance::Occurrences::FirstInLine);
  ASSERT_TRUE(live.Add("dmfoo.ut2", {"DM-foo.ut2", "DM-Foo.ut2"}));
  live.Begin();
  ASSERT_TRUE(files::RenameFile(t.Maps("dmfoo.ut2"), t.Maps("Temp-dmfoo.ut2")));
  t.Form().FinishInterruptedRenames();
  EXPECT_TRUE(Exists(t.Maps("Temp-dmfoo.ut2")));
  EXPECT_EQ(live.Settle({}), "");
}

TEST(RenameFiles, AutoRenameMapsStartsTheRunWithoutAQuestion) {
  RenameRun t;
  t.ListMaps({"dmfoo.ut2", "DM-Bar.ut2", "ctf baz.ut2", "Plain.ut2"});
  t.Form().RenameMaps1Click();  // no answer is scripted: a question would be declined
  t.app.WaitForWorkers();
  EXPECT_TRUE(t.app.Dialogs.Questions.empty());
  EXPECT_EQ(t.Status(), "Map Renaming Finished.");
  for (const char* name : {"DM-Foo.ut2", "DM-Bar.ut2", "CTF-Baz.ut2", "Plain.ut2"})
    EXPECT_TRUE(Exists(t.Maps(name))) << name;
}
