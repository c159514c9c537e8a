/*
 * Exercises the Cache tab's convert, delete and clean-up handlers of TForm1, and the cache
 * functions behind them, against a fixture game folder. Most tests write an index and cache files
 * and open the tab so the grid is filled. They then call one handler and check the "n out of m"
 * status text, the files on disk, the index keys and the listed rows. files::SetFaultHook lets a
 * test count or fail file operations by kind and path, and each test clears it before reading
 * results back. Case tables run each case on a fresh CacheApp so that no effects carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cache/CacheFixture.h"
#include "cache/CacheOperations.h"
#include "mapinfo/PackageWriter.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

using Names = std::vector<std::string>;

// Returns the keys of the Cache section in file order, read through a new IniFile from the given
// path.
Names IndexKeys(const std::string& path) { return ini::IniFile(path).ReadSection("Cache"); }

// One row of the convert table: the two settings, whether Maps already holds an "old" copy, the
// expected count, and which of the destination, cache file and key end up changed or kept.
struct ConvertCase {
  const char* name;
  bool remove, overwrite, destinationExists;
  int converted;
  bool destinationNew;  // the destination holds the cache file's content
  bool cacheFileStays, keyStays;
};

TEST(CacheOperations, ConvertFileFollowsRemoveAndOverwrite) {
  // Remove turns conversion into a move, so the cache file and its key go away. Without overwrite,
  // an existing destination stops the conversion: the count is 0 and everything stays. With
  // overwrite, the cache file's content replaces the old file.
  const ConvertCase cases[] = {
      {"move", true, false, false, 1, true, false, false},
      {"copy", false, false, false, 1, true, true, true},
      {"move onto existing", true, false, true, 0, false, true, true},
      {"copy onto existing", false, false, true, 0, false, true, true},
      {"move over existing", true, true, true, 1, true, false, false},
      {"copy over existing", false, true, true, 1, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CacheApp app;
    app.WriteIndex("[Cache]\r\nA=DM-Alpha.ut2\r\n");
    app.WriteCacheFile("A.uxx", "new");
    const std::string destination = app.Game / "Maps/DM-Alpha.ut2";
    if (c.destinationExists) WriteFile(destination, "old");
    TForm1& form = app.OpenCacheTab();
    form.Settings.CacheRemove = c.remove;
    form.Settings.CacheOverwrite = c.overwrite;
    app.SelectRow(1);
    form.ConvertFile1Click();

    // The total is 1 because one row is selected.
    EXPECT_EQ(form.StatusBar1.Panels[0], std::to_string(c.converted) + " out of 1 Converted.");
    EXPECT_EQ(ReadFile(destination), c.destinationNew ? "new" : "old");
    EXPECT_EQ(Exists(app.CacheDir() + "A.uxx"), c.cacheFileStays);
    EXPECT_EQ(IndexKeys(app.IndexPath()), c.keyStays ? Names{"A"} : Names{});
    EXPECT_EQ(app.ListedNames(), c.keyStays ? Names{"A"} : Names{});
  }
}

TEST(CacheOperations, ConvertAllMovesEveryEntryAndWritesTheIndexOnce) {
  CacheApp app;
  // Four entries are indexed. C's real name is Song.ogg, and the test deletes its folder (Music)
  // before the view opens, so only three entries convert. The missing folder is not created, and
  // C's file and key stay.
  app.WriteIndex("[Cache]\r\nA=DM-Alpha.ut2\r\nB=Rocks.utx\r\nC=Song.ogg\r\nD=Keep.u\r\n");
  app.WriteCacheFile("A.uxx", "a");
  app.WriteCacheFile("B-1.uxx", "b");
  app.WriteCacheFile("C.uxx", "c");
  app.WriteCacheFile("D.uxx", "d");
  std::filesystem::remove_all(app.Game / "Music");  // C's folder is missing
  TForm1& form = app.OpenCacheTab();

  int indexWrites = 0;
  const std::string index = app.IndexPath();
  // The hook never fails an operation: it returns false and only counts writes to the index, so a
  // count of 1 shows that the three removed keys are written together.
  files::SetFaultHook([&](files::FileOp op, const std::string& path) {
    if (op == files::FileOp::Write && path == index) ++indexWrites;
    return false;
  });
  form.ConvertallFiles1Click();
  files::SetFaultHook(nullptr);

  EXPECT_EQ(form.StatusBar1.Panels[0], "3 out of 4 Converted.");
  EXPECT_EQ(indexWrites, 1);
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Alpha.ut2"), "a");
  // B has no B.uxx, so its content comes from B-1.uxx, which is then gone because remove is on by
  // default.
  EXPECT_EQ(ReadFile(app.Game / "Textures/Rocks.utx"), "b");  // from its "-1.uxx" file
  EXPECT_EQ(ReadFile(app.Game / "System/Keep.u"), "d");
  EXPECT_FALSE(Exists(app.Game / "Music"));
  EXPECT_TRUE(Exists(app.CacheDir() + "C.uxx"));
  EXPECT_FALSE(Exists(app.CacheDir() + "B-1.uxx"));
  EXPECT_EQ(IndexKeys(index), (Names{"C"}));
  EXPECT_EQ(app.ListedNames(), (Names{"C"}));
}

TEST(CacheOperations, AFailedOverwriteKeepsTheOldFile) {
  for (bool remove : {true, false}) {
    SCOPED_TRACE(remove ? "move" : "copy");
    CacheApp app;
    app.WriteIndex("[Cache]\r\nA=DM-Alpha.ut2\r\n");
    app.WriteCacheFile("A.uxx", "new");
    const std::string destination = app.Game / "Maps/DM-Alpha.ut2";
    WriteFile(destination, "old");
    TForm1& form = app.OpenCacheTab();
    form.Settings.CacheRemove = remove;
    form.Settings.CacheOverwrite = true;
    // Every operation on the destination except Write fails. The test requires the old content,
    // the cache file and its key to stay, and a count of 0, for both move and copy.
    files::SetFaultHook(
        [&](files::FileOp op, const std::string& path) { return path == destination && op != files::FileOp::Write; });
    app.SelectRow(1);
    form.ConvertFile1Click();
    files::SetFaultHook(nullptr);
    EXPECT_EQ(form.StatusBar1.Panels[0], "0 out of 1 Converted.");
    EXPECT_EQ(ReadFile(destination), "old");
    EXPECT_EQ(ReadFile(app.CacheDir() + "A.uxx"), "new");
    EXPECT_EQ(IndexKeys(app.IndexPath()), (Names{"A"}));
  }
}

TEST(CacheOperations, AKeyThatLeftTheIndexIsSkipped) {
  // Runs both Convert all and Remove already converted. After the grid lists A and B, the index is
  // rewritten without A. Each handler skips A, so A.uxx remains, and handles only B, while the
  // total still counts the two listed rows.
  for (auto handler : {&TForm1::ConvertallFiles1Click, &TForm1::RemoveFilesAlreadyConverted1Click}) {
    CacheApp app;
    app.WriteIndex("[Cache]\r\nA=DM-Alpha.ut2\r\nB=Rocks.utx\r\n");
    app.WriteCacheFile("A.uxx");
    app.WriteCacheFile("B.uxx");
    TForm1& form = app.OpenCacheTab();
    app.WriteIndex("[Cache]\r\nB=Rocks.utx\r\n");  // the game dropped A meanwhile
    // Help/Help must keep its content, so the skipped key writes nothing there.
    WriteFile(app.Game / "Help/Help", "not a conversion");
    // Rocks.utx is already in Textures, so B counts as converted for removal, and with
    // CacheOverwrite the convert replaces it.
    WriteFile(app.Game / "Textures/Rocks.utx", "converted before");
    const bool converting = handler == &TForm1::ConvertallFiles1Click;
    form.Settings.CacheOverwrite = true;

    (form.*handler)();
    EXPECT_EQ(form.StatusBar1.Panels[0], converting ? "1 out of 2 Converted." : "1 out of 2 Removed.");
    EXPECT_TRUE(Exists(app.CacheDir() + "A.uxx"));
    EXPECT_EQ(ReadFile(app.Game / "Help/Help"), "not a conversion");
    EXPECT_FALSE(Exists(app.CacheDir() + "B.uxx"));
  }
}

TEST(CacheOperations, RealNamesThatAreNotPlainFileNamesAreNeverConverted) {
  CacheApp app;
  // The game two folders down in the test's own folder: a name that climbed
  // out of the game would land where this test looks, and nowhere else.
  const std::string game = app.Game / "outer/inner/";
  // Only these four subfolders exist under the inner game folder.
  for (const char* sub : {"Cache", "System", "Maps", "Help"}) files::ForceDirectories(game + sub);
  app.Registry.InstallUT2003(game);
  // Collects each regular file under the fixture's game folder whose path does not start with the
  // inner game path. rfind(game, 0) tests for that prefix.
  auto filesOutsideTheGame = [&] {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(app.Game.Path()))
      if (e.is_regular_file() && e.path().string().rfind(game, 0) != 0) found.push_back(e.path().string());
    return found;
  };
  WriteFile(game + "Cache/Cache.ini",
            "[Cache]\r\n"
            "A=../../Outside.u\r\n"
            "B=Maps/Inner.ut2\r\n"
            "C=..\\Back.u\r\n"
            "D=..\r\n"
            "E=\r\n"
            "F\r\n"
            "G=Good.u\r\n");
  for (const char* f : {"A.uxx", "B.uxx", "C.uxx", "D.uxx", "E.uxx", "F.uxx", "G.uxx"})
    WriteFile(game + "Cache/" + f, "data");
  TForm1& form = app.OpenCacheTab();
  form.Settings.CacheOverwrite = true;
  form.ConvertallFiles1Click();

  EXPECT_EQ(form.StatusBar1.Panels[0], "1 out of 7 Converted.");
  EXPECT_TRUE(Exists(game + "System/Good.u"));
  EXPECT_EQ(filesOutsideTheGame(), std::vector<std::string>{});
  EXPECT_FALSE(Exists(game + "Outside.u"));
  // No Maps/Maps appears from B's real name "Maps/Inner.ut2".
  EXPECT_FALSE(Exists(game + "Maps/Maps"));
  // The six refused entries stay listed in index order, and only G has left.
  EXPECT_EQ(app.ListedNames(), (Names{"A", "B", "C", "D", "E", "F"}));

  // Already converted, by the same rule: nothing is looked up outside.
  WriteFile(game + "System/Outside.u", "x");
  form.RemoveFilesAlreadyConverted1Click();
  EXPECT_EQ(form.StatusBar1.Panels[0], "0 out of 6 Removed.");
}

TEST(CacheOperations, DeleteAsksFirst) {
  struct Case {
    void (TForm1::*handler)();
    bool answer;
    const char* question;
    const char* status;
    Names left;
  };
  // Row 2, which is B stored as B-1.uxx, is selected. The queued answer replies to the one
  // question, which uses the caption Warning and an error icon. No gives "Delete Canceled." and
  // keeps both keys. Yes deletes B alone for Delete File, or both entries for Delete all.
  const Case cases[] = {
      {&TForm1::DeleteFile1Click, false, "Are you sure you want to delete this file ?", "Delete Canceled.", {"A", "B"}},
      {&TForm1::DeleteFile1Click, true, "Are you sure you want to delete this file ?", "1 out of 1 Deleted.", {"A"}},
      {&TForm1::DeleteallFiles1Click,
       false,
       "Are you sure you want to delete all the files ?",
       "Delete Canceled.",
       {"A", "B"}},
      {&TForm1::DeleteallFiles1Click,
       true,
       "Are you sure you want to delete all the files ?",
       "2 out of 2 Deleted.",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    CacheApp app;
    app.WriteIndex("[Cache]\r\nA=a.u\r\nB=b.u\r\n");
    app.WriteCacheFile("A.uxx");
    app.WriteCacheFile("B-1.uxx");
    TForm1& form = app.OpenCacheTab();
    app.SelectRow(2);
    app.Dialogs.Answers.push_back(c.answer);
    (form.*c.handler)();
    ASSERT_EQ(app.Dialogs.Questions.size(), 1u);
    EXPECT_EQ(app.Dialogs.Questions[0].text, c.question);
    EXPECT_EQ(app.Dialogs.Questions[0].caption, "Warning");
    EXPECT_EQ(app.Dialogs.Questions[0].icon, MessageIcon::Error);
    EXPECT_EQ(form.StatusBar1.Panels[0], c.status);
    EXPECT_EQ(IndexKeys(app.IndexPath()), c.left);
    EXPECT_EQ(app.ListedNames(), c.left);
    // B's file is gone exactly when the answer was yes, in both handlers.
    EXPECT_EQ(Exists(app.CacheDir() + "B-1.uxx"), !c.answer);
  }
}

TEST(CacheOperations, AFailedDeletionKeepsItsKey) {
  CacheApp app;
  app.WriteIndex("[Cache]\r\nA=a.u\r\nB=b.u\r\n");
  app.WriteCacheFile("A.uxx");
  app.WriteCacheFile("B.uxx");
  TForm1& form = app.OpenCacheTab();
  const std::string locked = app.CacheDir() + "A.uxx";
  // Deleting A.uxx fails, so A's key stays while B's file and key go, giving 1 of 2.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& path) { return op == files::FileOp::Delete && path == locked; });
  app.Dialogs.Answers.push_back(true);
  form.DeleteallFiles1Click();
  files::SetFaultHook(nullptr);
  EXPECT_EQ(form.StatusBar1.Panels[0], "1 out of 2 Deleted.");
  EXPECT_EQ(IndexKeys(app.IndexPath()), (Names{"A"}));
}

TEST(CacheOperations, NothingToWorkOn) {
  struct Case {
    void (TForm1::*handler)();
    const char* status;
  };
  const Case cases[] = {
      {&TForm1::ConvertFile1Click, "Select File to Convert."},
      {&TForm1::ConvertallFiles1Click, "No Files to Convert."},
      {&TForm1::DeleteFile1Click, "Select File to Delete."},
      {&TForm1::DeleteallFiles1Click, "No Files to Delete."},
      {&TForm1::RemoveFilesAlreadyConverted1Click, "No Files Listed."},
  };
  CacheApp app;
  // Key A has no cache file, so the grid lists nothing. Each handler then reports its own
  // empty-list message and asks no question.
  app.WriteIndex("[Cache]\r\nA=a.u\r\n");
  TForm1& form = app.OpenCacheTab();
  for (const auto& c : cases) {
    (form.*c.handler)();
    EXPECT_EQ(form.StatusBar1.Panels[0], c.status);
  }
  EXPECT_TRUE(app.Dialogs.Questions.empty());
}

TEST(CacheOperations, RemoveFilesAlreadyConvertedRemovesOnlyThoseInstalled) {
  CacheApp app;
  app.WriteIndex("[Cache]\r\nA=DM-A.ut2\r\nB=DM-B.ut2\r\nC=DM-C.ut2\r\n");
  app.WriteCacheFile("A.uxx");
  app.WriteCacheFile("B-1.uxx");
  app.WriteCacheFile("C.uxx");
  // Only B's real name is already in Maps. B-1.uxx and B's key are removed and the installed map
  // keeps its content, while A and C stay.
  WriteFile(app.Game / "Maps/DM-B.ut2", "installed");
  TForm1& form = app.OpenCacheTab();
  form.RemoveFilesAlreadyConverted1Click();
  EXPECT_EQ(form.StatusBar1.Panels[0], "1 out of 3 Removed.");
  EXPECT_FALSE(Exists(app.CacheDir() + "B-1.uxx"));
  EXPECT_TRUE(Exists(app.CacheDir() + "A.uxx"));
  EXPECT_TRUE(Exists(app.CacheDir() + "C.uxx"));
  EXPECT_EQ(ReadFile(app.Game / "Maps/DM-B.ut2"), "installed");
  EXPECT_EQ(IndexKeys(app.IndexPath()), (Names{"A", "C"}));
  EXPECT_EQ(app.ListedNames(), (Names{"A", "C"}));
}

TEST(CacheOperations, RemovePartialDownloadsKeepsTheFilesOfIndexedKeys) {
  CacheApp app;
  // Each of the seven files written here is counted, but neither the index nor the Sub folder is.
  // A file stays when its name, with the extension stripped and then cut at the first dash,
  // matches a key in any letter case. K.uxx, k-1.uxx and K-9.tmp give K. a.b.uxx gives a.b. J.tmp
  // matches no key.
  app.WriteIndex("[Cache]\r\nK=DM-K.ut2\r\na.b=x.u\r\n");
  for (const char* f : {"K.uxx", "k-1.uxx", "J.tmp", "a.b.uxx", "a-2.uxx", "K-9.tmp", "-x.uxx"}) app.WriteCacheFile(f);
  WriteFile(app.CacheDir() + "Sub/Z.tmp", "folder content");
  TForm1& form = app.OpenCacheTab();
  form.RemovePartialDownloads1Click();
  // "a-2.uxx" is "a", not the key "a.b"; "-x.uxx" cuts to nothing.
  EXPECT_EQ(form.StatusBar1.Panels[0], "3 out of 7 Removed.");
  for (const char* kept : {"K.uxx", "k-1.uxx", "a.b.uxx", "K-9.tmp", "Cache.ini", "Sub/Z.tmp"})
    EXPECT_TRUE(Exists(app.CacheDir() + kept)) << kept;
  for (const char* gone : {"J.tmp", "a-2.uxx", "-x.uxx"}) EXPECT_FALSE(Exists(app.CacheDir() + gone)) << gone;
}

TEST(CacheOperations, RemovePartialDownloadsOneOutOfThree) {
  // The index is found under either spelling. It is neither counted nor removed, so the result is
  // 1 of 3, and only J.tmp goes.
  for (const char* indexName : {"Cache.ini", "cache.ini"}) {
    SCOPED_TRACE(indexName);
    CacheApp app;
    WriteFile(app.CacheDir() + indexName, "[Cache]\r\nK=DM-K.ut2\r\n");
    for (const char* f : {"K.uxx", "K-1.uxx", "J.tmp"}) app.WriteCacheFile(f);
    TForm1& form = app.OpenCacheTab();
    form.RemovePartialDownloads1Click();
    EXPECT_EQ(form.StatusBar1.Panels[0], "1 out of 3 Removed.");
    EXPECT_FALSE(Exists(app.CacheDir() + "J.tmp"));
    EXPECT_TRUE(Exists(app.CacheDir() + indexName));
  }
}

TEST(CacheOperations, RemovePartialDownloadsWithoutAnIndexDeletesNothing) {
  CacheApp app;
  app.WriteIndex("[Cache]\r\nK=DM-K.ut2\r\n");
  for (const char* f : {"K.uxx", "J.tmp"}) app.WriteCacheFile(f);
  TForm1& form = app.OpenCacheTab();
  // The index is removed after the view was built, so nothing is deleted and the status reports
  // the missing index.
  std::filesystem::remove(app.IndexPath());  // gone since the view was built
  form.RemovePartialDownloads1Click();
  EXPECT_EQ(form.StatusBar1.Panels[0], "Cache.ini not Found.");
  EXPECT_TRUE(Exists(app.CacheDir() + "K.uxx"));
  EXPECT_TRUE(Exists(app.CacheDir() + "J.tmp"));
}

TEST(CacheOperations, NameFunctions) {
  // StripExtension drops everything from the last dot, so "a.b.uxx" gives "a.b" and ".hidden"
  // gives "". CutAtDash keeps what comes before the first dash, so "a-b-c" gives "a" and "-x"
  // gives "".
  const std::pair<const char*, const char*> stripped[] = {
      {"a.b.uxx", "a.b"}, {"K.uxx", "K"}, {"plain", "plain"}, {".hidden", ""}, {"end.", "end"}};
  for (const auto& [name, expected] : stripped) EXPECT_EQ(cache::StripExtension(name), expected) << name;
  const std::pair<const char*, const char*> cut[] = {
      {"K-1", "K"}, {"a-b-c", "a"}, {"plain", "plain"}, {"-x", ""}, {"", ""}};
  for (const auto& [name, expected] : cut) EXPECT_EQ(cache::CutAtDash(name), expected) << name;
}

}  // namespace

namespace {

// Convert moves only a cache file found in the Cache folder's listing: a
// folder wearing a cache file's name, or a file gone since the view was
// filled, is never moved, whatever the settings.
TEST(CacheOperations, OnlyAListedCacheFileIsConverted) {
  for (bool remove : {true, false}) {
    for (bool overwrite : {true, false}) {
      SCOPED_TRACE(std::string(remove ? "move" : "copy") + (overwrite ? ", overwrite" : ""));
      CacheApp app;
      // E's only match is a folder named E-1.uxx, G has no file, and K has K.uxx. In all four
      // combinations of settings only K converts (handled is 1), the folder and its content stay,
      // and with remove only K's key is dropped.
      app.WriteIndex("[Cache]\r\nE=DM-Folder.ut2\r\nG=DM-Gone.ut2\r\nK=DM-Kept.ut2\r\n");
      std::filesystem::create_directories(app.CacheDir() + "E-1.uxx");
      WriteFile(app.CacheDir() + "E-1.uxx/inside", "x");
      app.WriteCacheFile("K.uxx", "k");
      // Each work item is the cache folder path joined with a key, with no extension.
      const std::vector<std::string> work = {app.CacheDir() + "E", app.CacheDir() + "G", app.CacheDir() + "K"};
      const cache::CachePlaces places{app.CacheDir(), app.Game.Path(), app.Home / "Settings.ini"};
      EXPECT_EQ(cache::ConvertCacheFiles(work, places, remove, overwrite).handled, 1);
      EXPECT_TRUE(files::DirectoryExists(app.CacheDir() + "E-1.uxx"));
      EXPECT_TRUE(Exists(app.CacheDir() + "E-1.uxx/inside"));
      EXPECT_FALSE(Exists(app.Game / "Maps/DM-Folder.ut2"));
      EXPECT_FALSE(Exists(app.Game / "Maps/DM-Gone.ut2"));
      EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Kept.ut2"), "k");
      EXPECT_EQ(IndexKeys(app.IndexPath()), remove ? (Names{"E", "G"}) : (Names{"E", "G", "K"}));
    }
  }
}

}  // namespace

// Which build of a package the game ends up with decides whether a server
// lets the player join: conversion names a destination that holds another
// build, and a real name the index holds under several GUIDs.
TEST(CacheOperations, ConvertNamesOtherBuildsOfTheSamePackage) {
  // Builds a map package whose GUID is 16 copies of the given character.
  auto map = [](char build) {
    mapinfo::MapPackagePlan plan;
    plan.guid = std::string(16, build);
    return mapinfo::MakeMapPackage(plan);
  };
  CacheApp app;
  // Two keys hold DM-Two.ut2. A third holds DM-Other.ut2, whose copy in Maps is another build. The
  // fourth holds DM-Same.ut2, whose copy in Maps is the same build and gets no note, which is why
  // there are three notes.
  app.WriteIndex(
      "[Cache]\r\n41414141414141414141414141414141=DM-Two.ut2\r\n"
      "42424242424242424242424242424242=DM-Two.ut2\r\n43434343434343434343434343434343=DM-Other.ut2\r\n"
      "44444444444444444444444444444444=DM-Same.ut2\r\n");
  app.WriteCacheFile("41414141414141414141414141414141.uxx", map('A'));
  app.WriteCacheFile("42424242424242424242424242424242.uxx", map('B'));
  app.WriteCacheFile("43434343434343434343434343434343.uxx", map('C'));
  app.WriteCacheFile("44444444444444444444444444444444.uxx", map('D'));
  WriteFile(app.Game / "Maps/DM-Other.ut2", map('E'));
  WriteFile(app.Game / "Maps/DM-Same.ut2", map('D'));
  const std::vector<std::string> work = {
      app.CacheDir() + "41414141414141414141414141414141", app.CacheDir() + "42424242424242424242424242424242",
      app.CacheDir() + "43434343434343434343434343434343", app.CacheDir() + "44444444444444444444444444444444"};
  const cache::CachePlaces places{app.CacheDir(), app.Game.Path(), app.Home / "Settings.ini"};
  // Copy without overwrite: the second DM-Two and DM-Other are not replaced, and each note names
  // the GUID found in the destination.
  const std::vector<std::string> builds = cache::ConvertCacheFiles(work, places, false, false).builds;
  ASSERT_EQ(builds.size(), 3u);
  EXPECT_EQ(builds[0],
            "The Cache index holds DM-Two.ut2 under 2 GUIDs: 41414141414141414141414141414141, "
            "42424242424242424242424242424242.");
  // The first was converted: the second finds it there, another build.
  EXPECT_NE(builds[1].find("Maps/DM-Two.ut2 is another build (GUID 41414141414141414141414141414141)"),
            std::string::npos)
      << builds[1];
  EXPECT_NE(builds[2].find("Maps/DM-Other.ut2 is another build (GUID 45454545454545454545454545454545)"),
            std::string::npos)
      << builds[2];
}
