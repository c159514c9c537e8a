// Cache commands that cannot write the index, and what a killed one left in
// the Cache folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "cache/CacheFixture.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "ui/TForm4.h"

namespace {

using Names = std::vector<std::string>;

// Returns the key names of the index's [Cache] section.
Names IndexKeys(const std::string& path) { return ini::IniFile(path).ReadSection("Cache"); }

// On scope exit, clears both the fault hook and the injected errno, even when an ASSERT ends the
// test early.
struct FaultsOff {
  ~FaultsOff() {
    files::SetFaultHook({});
    files::SetInjectedErrno(0);
  }
};

}  // namespace

// Only writes to Cache.ini fail, with ENOSPC. The files are still moved into Maps and Textures,
// and the index keeps both keys. The status reports the count and then the index error, and the
// outcome is a failure.
TEST(CacheFailures, ConvertAllOnAFullDiskMovesTheFilesAndSaysTheIndexStillNamesThem) {
  CacheApp app;
  app.WriteIndex("[Cache]\r\nA=DM-Alpha.ut2\r\nB=Rocks.utx\r\n");
  app.WriteCacheFile("A.uxx", "a");
  app.WriteCacheFile("B.uxx", "b");
  TForm1& form = app.OpenCacheTab();
  ASSERT_TRUE(form.Settings.CacheRemove);
  FaultsOff restore;
  files::SetInjectedErrno(ENOSPC);
  const std::string index = app.IndexPath();
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Write && path == index; });
  form.Run(&TForm1::ConvertallFiles1Click);

  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Alpha.ut2"), "a");
  EXPECT_EQ(ReadFile(app.Game / "Textures/Rocks.utx"), "b");
  EXPECT_EQ(IndexKeys(index), (Names{"A", "B"}));
  const std::string& status = form.StatusBar1.Panels[0];
  EXPECT_EQ(status.rfind("2 out of 2 Converted. Cache.ini could not be updated (", 0), 0u) << status;
  EXPECT_NE(status.find("): it still names the files that were handled."), std::string::npos) << status;
  EXPECT_FALSE(form.LastOutcome.Succeeded());  // the command line's exit status 1
  ASSERT_EQ(app.Dialogs.Errors.size(), 1u);
  // The error dialog holds the status text without its "2 out of 2 Converted. " prefix.
  EXPECT_EQ(app.Dialogs.Errors[0], status.substr(std::string("2 out of 2 Converted. ").size()));
  EXPECT_TRUE(app.ListedNames().empty());

  // The view that follows cannot drop the keys either, and says so.
  form.Run(&TForm1::ReloadFiles2Click);
  // Reloading and changing the tab both try to drop the stale keys, and fail the same way.
  form.Run(&TForm1::PageControl1Change);
  EXPECT_EQ(form.StatusBar1.Panels[0].rfind("Cache.ini could not be updated (", 0), 0u);
  EXPECT_NE(form.StatusBar1.Panels[0].find("it still names 2 files that are gone."), std::string::npos);
  EXPECT_FALSE(form.LastOutcome.Succeeded());

  // Once there is room again, the next refresh drops them.
  files::SetFaultHook({});
  form.Run(&TForm1::PageControl1Change);
  EXPECT_EQ(form.StatusBar1.Panels[0], "Cache View");
  EXPECT_EQ(IndexKeys(index), Names{});
}

// Each command must remove a dead process's temporary index from the Cache folder while keeping
// this process's own, except Remove Partial Downloads.
TEST(CacheFailures, EveryCacheCommandSweepsTheLeftoversOfAKilledOneFromTheCacheFolder) {
  // 2147483000 is beyond any process id the system hands out.
  const std::string leftover = ".corvane-tmp-2147483000-0-Cache.ini";
  const std::string own = files::TempPrefix() + "0-Cache.ini";
  struct Case {
    const char* name;
    std::function<void(CacheApp&, TForm1&)> run;
    bool ownStays = true;  // Remove Partial Downloads takes every file no key names
  };
  const Case cases[] = {
      {"convert",
       [](CacheApp& a, TForm1& f) {
         a.SelectRow(1);
         f.Run(&TForm1::ConvertFile1Click);
       }},
      {"convert all", [](CacheApp&, TForm1& f) { f.Run(&TForm1::ConvertallFiles1Click); }},
      {"delete all",
       [](CacheApp& a, TForm1& f) {
         a.Dialogs.Answers = {true};
         f.Run(&TForm1::DeleteallFiles1Click);
       }},
      {"remove converted", [](CacheApp&, TForm1& f) { f.Run(&TForm1::RemoveFilesAlreadyConverted1Click); }},
      {"remove partial", [](CacheApp&, TForm1& f) { f.Run(&TForm1::RemovePartialDownloads1Click); }, false},
      {"edit",
       [](CacheApp& a, TForm1& f) {
         a.SelectRow(1);
         f.Form4->Edit1 = "A2";
         f.Form4->Edit2 = "DM-Alpha.ut2";
         f.Form4->Edit3 = "Maps";
         // The edit dialog's button is called directly, wrapped in the form's Guard.
         f.Guard([&] { f.Form4->Button1Click(); });
       }},
  };
  // Each command gets a fresh application with one key and one cache file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CacheApp app;
    app.WriteIndex("[Cache]\r\nA=DM-Alpha.ut2\r\n");
    app.WriteCacheFile("A.uxx", "a");
    TForm1& form = app.OpenCacheTab();
    // Both temporary files are written after the tab is open, so only the command under test can
    // remove them.
    app.WriteCacheFile(leftover, "half an index");
    app.WriteCacheFile(own, "this process is still writing it");
    c.run(app, form);
    EXPECT_FALSE(Exists(app.CacheDir() + leftover));
    EXPECT_EQ(Exists(app.CacheDir() + own), c.ownStays);
  }
}

// With CacheRemove off, conversion copies through a temporary file in Maps. A dead process's
// leftover there is swept, and the converted map is still written.
TEST(CacheFailures, AConversionSweepsTheDestinationFolderItWritesInto) {
  CacheApp app;
  app.WriteIndex("[Cache]\r\nA=DM-Alpha.ut2\r\n");
  app.WriteCacheFile("A.uxx", "a");
  const std::string leftover = app.Game / "Maps/.corvane-tmp-2147483000-3-DM-Alpha.ut2";
  WriteFile(leftover, "half a copy");
  TForm1& form = app.OpenCacheTab();
  form.Settings.CacheRemove = false;  // a copy, written through a temporary file
  form.Run(&TForm1::ConvertallFiles1Click);
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Alpha.ut2"), "a");
  EXPECT_FALSE(Exists(leftover));
}
