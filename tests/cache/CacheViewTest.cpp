#include <gtest/gtest.h>

#include "cache/CacheFixture.h"
#include "cache/CacheIndex.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace {

using Names = std::vector<std::string>;
using namespace std::string_literals;

Names IndexKeys(const std::string& path) { return ini::IniFile(path).ReadSection("Cache"); }

TEST(CacheView, ListsEntriesWithAFileAndDropsTheOthersFromTheIndex) {
  CacheApp app;
  app.WriteIndex("[Cache]\r\nA=DM-Alpha.ut2\r\nB=Rocks.utx\r\nZ=Gone.uax\r\n\r\n[Other]\r\nKeep=1\r\n");
  app.WriteCacheFile("A.uxx");
  app.WriteCacheFile("B-1.uxx");
  TForm1& form = app.OpenCacheTab();

  const StringGrid& g = form.StringGrid1;
  EXPECT_EQ(g.Cell(1, 0), " Current File Name");
  EXPECT_EQ(g.Cell(2, 0), " Real File Name");
  EXPECT_EQ(g.Cell(3, 0), " Designated Folder");
  EXPECT_EQ(g.Cell(0, 1), "1");
  EXPECT_EQ(g.Cell(1, 1), "A");
  EXPECT_EQ(g.Cell(2, 1), "DM-Alpha.ut2");
  EXPECT_EQ(g.Cell(3, 1), "Maps");
  EXPECT_EQ(g.Cell(0, 2), "2");
  EXPECT_EQ(g.Cell(1, 2), "B");
  EXPECT_EQ(g.Cell(3, 2), "Textures");
  EXPECT_EQ(g.Cell(0, 3), "");
  EXPECT_EQ(form.StatusBar1.Panels[1], "2 Files Found.");
  EXPECT_EQ(form.StatusBar1.Panels[0], "Cache View");
  EXPECT_EQ(form.GridPopupMenu, GridMenu::Cache);

  EXPECT_EQ(IndexKeys(app.IndexPath()), (Names{"A", "B"}));
  EXPECT_EQ(ini::IniFile(app.IndexPath()).ReadString("Other", "Keep", ""), "1");
}

TEST(CacheView, WithoutAnIndexOffersNoCacheMenu) {
  CacheApp app;
  app.WriteCacheFile("A.uxx");
  TForm1& form = app.OpenCacheTab();
  EXPECT_EQ(form.StatusBar1.Panels[0], "Cache.ini not Found.");
  EXPECT_EQ(form.StatusBar1.Panels[1], "0 Files Found.");
  EXPECT_EQ(form.GridPopupMenu, GridMenu::Maps);
  EXPECT_TRUE(app.ListedNames().empty());
  EXPECT_FALSE(Exists(app.IndexPath()));
}

TEST(CacheView, AnIndexWithoutEntriesOffersTheMenuAndKeepsTheMessage) {
  for (const char* index : {"[Cache]\r\n", "[Other]\r\nX=1\r\n", ""}) {
    SCOPED_TRACE(index);
    CacheApp app;
    app.WriteIndex(index);
    TForm1& form = app.Start();
    form.StatusBar1.Panels[0] = "before";
    form.SelectTab(kTabCache);
    EXPECT_EQ(form.StatusBar1.Panels[0], "before");
    EXPECT_EQ(form.StatusBar1.Panels[1], "0 Files Found.");
    EXPECT_EQ(form.GridPopupMenu, GridMenu::Cache);
  }
}

TEST(CacheView, FindsIndexAndCacheFilesWhateverTheirLetterCase) {
  CacheApp app;
  WriteFile(app.CacheDir() + "cache.ini", "[cache]\nabc=Song.UMX\nDEF=x.u\nGone=y.u\n");
  app.WriteCacheFile("ABC.UXX");
  app.WriteCacheFile("def-1.uxx");
  TForm1& form = app.OpenCacheTab();
  EXPECT_EQ(app.ListedNames(), (Names{"abc", "DEF"}));
  EXPECT_EQ(form.StringGrid1.Cell(3, 1), "Music");
  // The game's own file is updated; no second index appears beside it.
  EXPECT_FALSE(Exists(app.IndexPath()));
  EXPECT_EQ(IndexKeys(app.CacheDir() + "cache.ini"), (Names{"abc", "DEF"}));

  EXPECT_EQ(cache::CacheFileOf(app.CacheDir(), "ABC"), app.CacheDir() + "ABC.UXX");
  EXPECT_EQ(cache::CacheFileOf(app.CacheDir(), "Def"), app.CacheDir() + "def-1.uxx");
  EXPECT_EQ(cache::FindIndexFile(app.CacheDir()), app.CacheDir() + "cache.ini");
}

TEST(CacheView, CacheFileOfPrefersThePlainForm) {
  CacheApp app;
  app.WriteCacheFile("A.uxx");
  app.WriteCacheFile("A-1.uxx");
  app.WriteCacheFile("B-1.uxx");
  EXPECT_EQ(cache::CacheFileOf(app.CacheDir(), "A"), app.CacheDir() + "A.uxx");
  EXPECT_EQ(cache::CacheFileOf(app.CacheDir(), "B"), app.CacheDir() + "B-1.uxx");
  EXPECT_EQ(cache::CacheFileOf(app.CacheDir(), "C"), app.CacheDir() + "C-1.uxx");
  // A key that is a path never reaches outside the folder.
  WriteFile(app.Game / "Maps/Evil.uxx", "x");
  EXPECT_FALSE(cache::CacheFolderFiles(app.CacheDir()).HasCacheFile("../Maps/Evil"));
}

TEST(CacheView, SurvivesMalformedIndexes) {
  const std::string hexKey = "0123456789ABCDEF0123456789ABCDEF";
  CacheApp app;
  std::string index =
      "\xEF\xBB\xBF[Cache]\r"s  // byte-order mark, CR-only line ends
      "NoEquals\r"
      "  Spaced  =  DM-Space.ut2  \r"
      "Dup=First.utx\r"
      "Dup=Second.utx\r"
      "Moved=\n"  // LF-only from here; the game's own empty value
      + hexKey + "=Pack.usx\n" + hexKey + "1=Gen.ukx\n" +
      "../Escape=bad.u\n"
      "\x01\xFF\xFE=\x80garbage\n"
      "After=nul\0Tail=x\n"s;
  app.WriteIndex(index);
  for (const char* f : {"NoEquals.uxx", "Spaced.uxx", "Dup.uxx", "Moved.uxx"}) app.WriteCacheFile(f);
  app.WriteCacheFile(hexKey + ".uxx");
  app.WriteCacheFile(hexKey + "1-1.uxx");
  WriteFile(app.Game / "Escape.uxx", "outside");
  TForm1& form = app.OpenCacheTab();

  EXPECT_EQ(app.ListedNames(), (Names{"NoEquals", "Spaced", "Dup", "Dup", "Moved", hexKey, hexKey + "1"}));
  const StringGrid& g = form.StringGrid1;
  EXPECT_EQ(g.Cell(2, 1), "Error Reading File Line 2");
  EXPECT_EQ(g.Cell(3, 1), "Help");  // no extension: the Default folder
  EXPECT_EQ(g.Cell(2, 2), "DM-Space.ut2");
  EXPECT_EQ(g.Cell(2, 3), "First.utx");
  EXPECT_EQ(g.Cell(2, 4), "First.utx");
  EXPECT_EQ(g.Cell(2, 5), "Error Reading File Line 6");  // an empty value is no name either
  EXPECT_EQ(g.Cell(3, 5), "Help");
  EXPECT_EQ(g.Cell(3, 6), "StaticMeshes");
  EXPECT_EQ(g.Cell(3, 7), "Animations");
  EXPECT_EQ(form.StatusBar1.Panels[1], "7 Files Found.");
  EXPECT_EQ(ReadFile(app.Game / "Escape.uxx"), "outside");
}

TEST(CacheView, AnIndexThatCannotBeWrittenStillListsWithoutAnError) {
  CacheApp app;
  app.WriteIndex("[Cache]\r\nA=a.u\r\nZ=z.u\r\n");
  app.WriteCacheFile("A.uxx");
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Write; });
  TForm1& form = app.Start();
  form.PageControl1.ActiveIndex = kTabCache;
  form.Run(&TForm1::PageControl1Change);
  EXPECT_EQ(app.ListedNames(), (Names{"A"}));
  EXPECT_TRUE(app.Dialogs.Errors.empty());
  files::SetFaultHook(nullptr);
  EXPECT_EQ(IndexKeys(app.IndexPath()), (Names{"A", "Z"}));
}

TEST(CacheView, ReloadFilesRefreshesAndSaysSo) {
  CacheApp app;
  app.WriteIndex("[Cache]\r\nA=a.u\r\n");
  TForm1& form = app.OpenCacheTab();
  EXPECT_TRUE(app.ListedNames().empty());
  app.WriteIndex("[Cache]\r\nA=a.u\r\n");
  app.WriteCacheFile("A.uxx");
  form.ReloadFiles2Click();
  EXPECT_EQ(app.ListedNames(), (Names{"A"}));
  EXPECT_EQ(form.StatusBar1.Panels[0], "Cache Files Reloaded.");
}

}  // namespace

namespace {

TEST(CacheView, AnUnreadableIndexIsReportedWithTheSystemsReason) {
  CacheApp app;
  app.WriteIndex("[Cache]\r\nA=a.u\r\n");
  app.WriteCacheFile("A.uxx");
  const std::string index = app.IndexPath();
  files::SetFaultHook([&](files::FileOp op, const std::string& p) { return op == files::FileOp::Read && p == index; });
  TForm1& form = app.OpenCacheTab();
  EXPECT_EQ(form.StatusBar1.Panels[0].rfind("Cache.ini could not be read: ", 0), 0u) << form.StatusBar1.Panels[0];
  EXPECT_NE(form.StatusBar1.Panels[0].find("Permission denied"), std::string::npos);
  // Clearing partial downloads would take every file for one.
  form.Run(&TForm1::RemovePartialDownloads1Click);
  EXPECT_FALSE(app.Dialogs.Errors.empty());
  files::SetFaultHook(nullptr);
  EXPECT_TRUE(Exists(app.CacheDir() + "A.uxx"));
  EXPECT_EQ(IndexKeys(index), (Names{"A"}));
}

}  // namespace

namespace {

// The overlapped look-ups of the view must answer exactly as one look-up
// at a time, over enough names that the look-ahead runs past both ends and
// for names too long to be put together on the stack.
TEST(CacheFolderFiles, CheckingManyNamesAnswersAsCheckingEachName) {
  CacheApp app;
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    std::string name = "Key" + std::to_string(i);
    names.push_back(name);
    if (i % 50 == 7) {  // longer than any file name may be: never a file
      names.back() += std::string(300, 'x');
      continue;
    }
    switch (i % 5) {
      case 0: app.WriteCacheFile(name + ".uxx"); break;
      case 1: app.WriteCacheFile(name + "-1.uxx"); break;
      case 2: app.WriteCacheFile(text::AsciiUpper(name) + ".UXX"); break;
      case 3: app.WriteCacheFile(name + "-2.uxx"); break;  // not a cache file of the name
      default: break;
    }
  }
  names.push_back("../Maps/Evil");
  WriteFile(app.Game / "Maps/Evil.uxx", "x");
  const cache::CacheFolderFiles folder(app.CacheDir());
  const std::vector<bool> many = folder.HasCacheFiles(std::vector<std::string_view>(names.begin(), names.end()));
  ASSERT_EQ(many.size(), names.size());
  int found = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(many[i], folder.HasCacheFile(names[i])) << names[i];
    found += many[i];
  }
  EXPECT_GT(found, 150);
  EXPECT_TRUE(folder.HasCacheFiles({}).empty());
}

}  // namespace

namespace {

// The refresh rewrites the index: only the lines of keys without a file
// go, every other line comes back byte for byte (comments, spacing, quotes,
// a later section of the same name), with CR LF line ends and the mark.
TEST(CacheView, RefreshRemovesOnlyTheLinesOfKeysWithoutAFile) {
  CacheApp app;
  app.WriteIndex(
      "\xEF\xBB\xBF; note\r\n[Cache]\rKeep=A.utx\rgone=B.utx\nGONE=C.utx\n  Keep2 = \"D.utx\"  \nnovalue\n\n"
      "[Other]\r\nX=1\r\n[cache]\r\nLater=E.utx\r\n");
  app.WriteCacheFile("Keep.uxx");
  app.WriteCacheFile("keep2-1.UXX");
  app.WriteCacheFile("Later.uxx");
  app.OpenCacheTab();
  EXPECT_EQ(app.ListedNames(), (Names{"Keep", "Keep2"}));
  EXPECT_EQ(app.Form().StringGrid1.Cell(2, 2), "D.utx");
  EXPECT_EQ(ReadFile(app.IndexPath()),
            "\xEF\xBB\xBF; note\r\n[Cache]\r\nKeep=A.utx\r\n  Keep2 = \"D.utx\"  \r\n\r\n"
            "[Other]\r\nX=1\r\n[cache]\r\nLater=E.utx\r\n");
}

}  // namespace

namespace {

// The index under another spelling is found in the same listing that the
// cache files are checked in: a refresh lists the Cache folder once, and
// Convert all Files once more for its own work before the refresh that
// ends it.
TEST(CacheView, ARefreshListsTheCacheFolderOnce) {
  for (const char* indexName : {"Cache.ini", "cache.ini", "CACHE.INI"}) {
    CacheApp app;
    WriteFile(app.CacheDir() + indexName, "[Cache]\r\nA=a.utx\r\nB=b.utx\r\n");
    app.WriteCacheFile("a.uxx");
    TForm1& form = app.Start();
    int listings = 0;
    files::SetFaultHook([&](files::FileOp op, const std::string& path) {
      if (op == files::FileOp::List && path == app.CacheDir()) ++listings;
      return false;
    });
    form.SelectTab(kTabCache);
    files::SetFaultHook(nullptr);
    EXPECT_EQ(app.ListedNames(), (Names{"A"})) << indexName;
    EXPECT_EQ(IndexKeys(app.CacheDir() + indexName), (Names{"A"})) << indexName;
    EXPECT_EQ(listings, 1) << indexName;

    listings = 0;
    files::SetFaultHook([&](files::FileOp op, const std::string& path) {
      if (op == files::FileOp::List && path == app.CacheDir()) ++listings;
      return false;
    });
    form.ConvertallFiles1Click();
    files::SetFaultHook(nullptr);
    EXPECT_EQ(form.StatusBar1.Panels[0], "1 out of 1 Converted.") << indexName;
    EXPECT_EQ(listings, 2) << indexName;
  }
}

}  // namespace
