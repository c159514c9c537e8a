// Install receipts: an uninstall gives the game back what the install took,
// settings files are never replaced, and bad receipts fall back to the
// install log alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "install/InstallPreview.h"
#include "log/Receipts.h"
#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "support/InstallStand.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"

namespace {

// Most fixtures use these two dates. Item defaults to kNew and GameFile defaults to kOld, so an
// archive entry is newer than the game's copy unless a test gives other dates.
const dates::LocalTime kOld = dates::FromParts(2002, 5, 6, 7, 8, 10);
const dates::LocalTime kNew = dates::FromParts(2003, 1, 2, 10, 20, 30);

// One archive entry: a bare file name, its content, and a local time that Zip hands to the archive
// as a Unix time.
struct Item {
  std::string name;
  std::string data;
  dates::LocalTime time = kNew;
};

class ReceiptsTest : public ::testing::Test, protected InstallStand {
 protected:
  // Each test starts from StartOnGame, so every test sees a fresh game before it builds archives
  // or game files.
  void SetUp() override { StartOnGame(); }

  void Zip(const std::string& name, const std::vector<Item>& items) {
    std::vector<zipfixture::Item> z;
    // The entry time goes in as Unix seconds; kNew + 3600 in a test therefore means one hour
    // later.
    for (const Item& i : items) z.push_back({i.name, i.data, dates::ToUnixTime(i.time), false});
    WriteFile(Archives / name, zipfixture::MakeZip(z));
  }
  // A file of the game with its date.
  void GameFile(const std::string& relative, const std::string& data, dates::LocalTime time = kOld) {
    // The date is set after the write because the write itself would give the file the current
    // time.
    WriteFile(app.Game / relative, data);
    files::SetFileTime(app.Game / relative, dates::ToUnixTime(time));
  }
  // Installs one archive from the Archives folder through the same path list a multi-archive
  // install uses.
  void Install(const std::string& archive) { InstallPaths({Archives / archive}); }
  // Every file of the game with its content and date.
  std::map<std::string, std::string> Game() {
    // The snapshot maps each file's path below the game root to its content plus " @" and its
    // modification second. Comparing two snapshots therefore catches a restored file with the
    // wrong date as well as one with the wrong bytes.
    std::map<std::string, std::string> out;
    const std::string root = app.Game.Path();
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.is_regular_file())
        out[e.path().string().substr(root.size())] =
            ReadFile(e.path().string()) + " @" + std::to_string(files::StatFile(e.path().string())->mtimeSec);
    return out;
  }
  // Uninstall Map with Yes to its question.
  void UninstallMap(const std::string& map, std::deque<bool> answers = {true}) {
    // The grid gets three rows: fixed row 0, the map name in row 1, and an empty row 2. Row 1 is
    // made current so the uninstall acts on it.
    form->StringGrid1.SetRowCount(3);
    form->StringGrid1.SetCell(1, 1, map);
    form->StringGrid1.Row = 1;
    // The answers are used in order: the first answers the uninstall question, and any further
    // ones answer put-back questions, as the {true, yes} call below relies on.
    app.Dialogs.Answers = std::move(answers);
    form->UninstallMap1Click();
  }
  // The receipts folder is derived from the install log's path. The helpers below append names
  // directly to it, so it already ends in a separator.
  std::string Receipts() const { return receipts::FolderOf(app.Home / "UT2K3Install.log"); }
  std::vector<std::string> StoreFiles() {
    std::vector<std::string> names;
    // Kept copies of replaced game files live in the Kept subfolder of the receipts folder.
    for (const files::DirEntry& e : files::ListDirectory(Receipts() + "Kept/")) names.push_back(e.name);
    return names;
  }
  std::vector<std::string> ReceiptFiles() {
    std::vector<std::string> names;
    for (const files::DirEntry& e : files::ListDirectory(Receipts()))
      if (!e.isFolder) names.push_back(e.name);
    return names;
  }
  // Expects exactly one receipt and loads it. A load failure reports why, then returns an empty
  // Receipt so later comparisons fail instead of crashing.
  receipts::Receipt OnlyReceipt() {
    const std::vector<std::string> names = ReceiptFiles();
    EXPECT_EQ(names.size(), 1u);
    std::string why;
    std::optional<receipts::Receipt> r = receipts::Load(Receipts() + names.at(0), &why);
    EXPECT_TRUE(r) << why;
    return r.value_or(receipts::Receipt{});
  }
};

std::string Fates(const receipts::Receipt& r) {
  std::string out;
  for (const receipts::Entry& e : r.entries) {
    // A fate's integer value indexes this array, giving words in the order placed, replaced, kept,
    // notplaced. Each entry becomes for example "Maps/DM-Over.ut2=placed " with a trailing space.
    static const char* words[] = {"placed", "replaced", "kept", "notplaced"};
    out += e.Target() + "=" + words[static_cast<int>(e.fate)] + " ";
  }
  return out;
}

}  // namespace

TEST_F(ReceiptsTest, UninstallGivesBackTheGameByteForByteAndDateForDate) {
  struct Case {
    const char* what;
    bool smart, older;
    std::string fates;
  };
  // The dates decide the fates. With smart install, Older (kOld) is older than the archive's kNew
  // and is replaced; Newer (kNew + 3600) and Same (kNew) are kept. Install older replaces all
  // three. With smart install off, every existing file is kept and only the new map is placed.
  const Case cases[] = {
      {"smart install", true, false,
       "Maps/DM-Over.ut2=placed Textures/Older.utx=replaced Textures/Newer.utx=kept Textures/Same.utx=kept "},
      {"install older", true, true,
       "Maps/DM-Over.ut2=placed Textures/Older.utx=replaced Textures/Newer.utx=replaced Textures/Same.utx=replaced "},
      {"smart install off", false, false,
       "Maps/DM-Over.ut2=placed Textures/Older.utx=kept Textures/Newer.utx=kept Textures/Same.utx=kept "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The Textures folder is rebuilt so each case starts from the same three game files, whatever
    // the previous case left.
    std::filesystem::remove_all(app.Game / "Textures");
    std::filesystem::create_directories(app.Game / "Textures");
    GameFile("Textures/Older.utx", "the game's older texture", kOld);
    GameFile("Textures/Newer.utx", "the game's newer texture", kNew + 3600);
    GameFile("Textures/Same.utx", "the game's own", kNew);
    form->Settings.SmartInstall = c.smart;
    form->Settings.InstallOlder = c.older;
    Zip("over.zip", {{"DM-Over.ut2", "map"},
                     {"Older.utx", "archive texture"},
                     {"Newer.utx", "archive texture"},
                     {"Same.utx", "archive copy"}});
    // The snapshot is taken before the install; after the uninstall the game must match it in
    // content and dates.
    const auto before = Game();
    Install("over.zip");
    EXPECT_EQ(Fates(OnlyReceipt()), c.fates);
    EXPECT_EQ(ReadFile(app.Game / "Maps/DM-Over.ut2"), "map");
    // Only checked with smart install on, because in the third case Older.utx is kept and still
    // holds the game's text.
    if (c.smart) {
      EXPECT_EQ(ReadFile(app.Game / "Textures/Older.utx"), "archive texture");
    }

    UninstallMap("DM-Over.ut2");
    EXPECT_EQ(form->StatusBar1.Panels[0], "DM-Over.ut2 Uninstalled.");
    // A complete uninstall leaves no log record, no receipt and no kept copy behind.
    EXPECT_EQ(Game(), before);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(ReceiptFiles().empty());
    EXPECT_TRUE(StoreFiles().empty());
  }
}

TEST_F(ReceiptsTest, TheUninstallQuestionListsWhatGoesAndWhatComesBack) {
  GameFile("Textures/Older.utx", "old");
  Zip("over.zip", {{"DM-Over.ut2", "map"}, {"Older.utx", "new"}});
  Install("over.zip");
  // Answering No leaves the game untouched, which is why Older.utx still holds the archive's "new"
  // below.
  UninstallMap("DM-Over.ut2", {false});
  ASSERT_EQ(app.Dialogs.Questions.size(), 1u);
  EXPECT_EQ(app.Dialogs.Questions[0].text, "Are you sure you want to Uninstall DM-Over.ut2 ?");
  EXPECT_EQ(app.Dialogs.Questions[0].details,
            "These files will be deleted:\nDM-Over.ut2\n"
            "These files will be put back as they were before the install:\nTextures/Older.utx");
  EXPECT_EQ(ReadFile(app.Game / "Textures/Older.utx"), "new");

  // The Install Log tree marks the file that will be put back.
  form->SelectTab(kTabInstallLog);
  // The single record shows its two files as children, the map first. Only the replaced texture is
  // marked for putting back.
  ASSERT_EQ(form->TreeView1.Items.size(), 1u);
  ASSERT_EQ(form->TreeView1.Items[0].Children.size(), 2u);
  EXPECT_FALSE(form->TreeView1.Items[0].Children[0].PutBack);  // DM-Over.ut2
  EXPECT_TRUE(form->TreeView1.Items[0].Children[1].PutBack);   // Older.utx
}

TEST_F(ReceiptsTest, TwoArchivesReplacingTheSameFileEndWithTheOriginalInEitherOrder) {
  for (const bool firstFirst : {true, false}) {
    SCOPED_TRACE(firstFirst ? "first uninstalled first" : "second uninstalled first");
    std::filesystem::remove_all(app.Game / "Textures");
    std::filesystem::remove_all(app.Game / "Maps");
    std::filesystem::create_directories(app.Game / "Textures");
    std::filesystem::create_directories(app.Game / "Maps");
    GameFile("Textures/Shared.utx", "original");
    // Install older is on, so the second archive replaces Extra.utx, which the first one placed,
    // even though both copies share the kNew date.
    form->Settings.InstallOlder = true;
    // Both replace Shared.utx; the first places Extra.utx, which the second
    // replaces.
    Zip("one.zip", {{"DM-One.ut2", "one"}, {"Shared.utx", "from one"}, {"Extra.utx", "extra one"}});
    // The second archive's Shared.utx is 60 seconds newer than the first's, and both are newer
    // than the game's kOld original.
    Zip("two.zip", {{"DM-Two.ut2", "two"}, {"Shared.utx", "from two", kNew + 60}, {"Extra.utx", "extra two"}});
    const auto before = Game();
    Install("one.zip");
    Install("two.zip");
    EXPECT_EQ(ReadFile(app.Game / "Textures/Shared.utx"), "from two");

    UninstallMap(firstFirst ? "DM-One.ut2" : "DM-Two.ut2");
    // The later archive's file stays while it is installed.
    EXPECT_EQ(ReadFile(app.Game / "Textures/Shared.utx"), firstFirst ? "from two" : "from one");
    EXPECT_EQ(ReadFile(app.Game / "Textures/Extra.utx"), firstFirst ? "extra two" : "extra one");
    UninstallMap(firstFirst ? "DM-Two.ut2" : "DM-One.ut2");
    // Whichever order is used, the game ends exactly as it was before either install.
    EXPECT_EQ(Game(), before);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(ReceiptFiles().empty());
    EXPECT_TRUE(StoreFiles().empty());
  }
}

TEST_F(ReceiptsTest, ASettingsFileIsKeptByInstallAndUninstall) {
  GameFile("System/UT2003.ini", "[Engine]\nplayer's own\n");
  form->Settings.InstallOlder = true;  // whatever the settings say
  Zip("ini.zip", {{"DM-Ini.ut2", "m"}, {"UT2003.ini", "[Engine]\narchive's\n"}, {"NewMod.ini", "new"}});

  // The preview lists the archive's three entries in order, so row 1 is UT2003.ini and row 2 is
  // NewMod.ini.
  const std::vector<installer::PreviewRow> rows =
      installer::PreviewInstall({Archives / "ini.zip"}, form->InstallSetup());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].action, "keep (settings file)");
  EXPECT_EQ(rows[2].action, "new");

  const auto before = Game();
  Install("ini.zip");
  EXPECT_EQ(ReadFile(app.Game / "System/UT2003.ini"), "[Engine]\nplayer's own\n");
  EXPECT_EQ(ReadFile(app.Game / "System/NewMod.ini"), "new");
  EXPECT_EQ(app.Dialogs.Messages,
            std::vector<std::string>{"kept the existing System/UT2003.ini: an archive never replaces a settings file"});
  // The settings file is recorded as kept. Uninstalling therefore leaves the player's own
  // UT2003.ini in place while removing NewMod.ini.
  EXPECT_EQ(Fates(OnlyReceipt()), "Maps/DM-Ini.ut2=placed System/UT2003.ini=kept System/NewMod.ini=placed ");
  UninstallMap("DM-Ini.ut2");
  EXPECT_EQ(Game(), before);
}

TEST_F(ReceiptsTest, ABadReceiptIsIgnoredWithAMessage) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> spoil;
    const char* reason;
  };
  // Each case spoils the written receipt differently. "damaged" swaps everything from the first
  // "entry " up to "end " for one bogus entry line. "cut short" drops "end " and all after it.
  // "older version" replaces the first line. "outside the game" replaces the 10-character field
  // "\tTextures\t" (a tab, 8 letters, a tab) with a path that climbs out.
  const Case cases[] = {
      {"damaged",
       [](const std::string& t) { return t.substr(0, t.find("entry ")) + "entry bogus\n" + t.substr(t.find("end ")); },
       "line 4 is damaged"},
      {"cut short", [](const std::string& t) { return t.substr(0, t.find("end ")); }, "it is cut short"},
      {"older version", [](const std::string& t) { return "corvane-receipt 0" + t.substr(t.find('\n')); },
       "it was written by another version (corvane-receipt 0)"},
      {"outside the game",
       [](const std::string& t) {
         std::string s = t;
         const size_t at = s.find("\tTextures\t");
         return s.replace(at, 10, "\t../../Elsewhere\t");
       },
       "it names ../../Elsewhere/Older.utx, which is outside the game's folders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The texture is written again in every case because the previous case's uninstall deleted it.
    GameFile("Textures/Older.utx", "old");
    app.Dialogs.Messages.clear();
    Zip("over.zip", {{"DM-Over.ut2", "map"}, {"Older.utx", "new"}});
    Install("over.zip");
    // The install above leaves exactly one receipt, and this is its path.
    const std::string path = Receipts() + ReceiptFiles().at(0);
    WriteFile(path, c.spoil(ReadFile(path)));
    UninstallMap("DM-Over.ut2");
    // Without the receipt every file of the record goes, as the log says.
    EXPECT_FALSE(Exists(app.Game / "Maps/DM-Over.ut2"));
    EXPECT_FALSE(Exists(app.Game / "Textures/Older.utx"));
    ASSERT_EQ(app.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(app.Dialogs.Messages[0], std::string("The receipt of over.zip was ignored (") + c.reason +
                                           "): its files are uninstalled as the install log alone says.");
    EXPECT_TRUE(Log().empty());
    // Removing the receipts folder keeps a leftover receipt from reaching the next case.
    std::filesystem::remove_all(Receipts());
  }
}

TEST_F(ReceiptsTest, AChangedKeptCopyOrGameFileIsPutBackOnlyOnYes) {
  for (const bool yes : {false, true}) {
    for (const bool storeChanged : {true, false}) {
      SCOPED_TRACE(std::string(storeChanged ? "kept copy changed" : "game file changed") + (yes ? ", Yes" : ", No"));
      GameFile("Textures/Older.utx", "old");
      Zip("over.zip", {{"DM-Over.ut2", "map"}, {"Older.utx", "new"}});
      Install("over.zip");
      ASSERT_EQ(StoreFiles().size(), 1u);
      if (storeChanged) {
        // A hard link shares its content: the store file is written anew.
        const std::string kept = Receipts() + "Kept/" + StoreFiles()[0];
        std::filesystem::remove(kept);
        WriteFile(kept, "tampered");
      } else {
        // The game file gets new text and a date two hours after kNew, so it no longer matches
        // what the install left.
        GameFile("Textures/Older.utx", "edited since", kNew + 7200);
      }
      app.Dialogs.Questions.clear();
      // Yes to the uninstall, then the loop's answer to the put-back question that the change
      // triggers.
      UninstallMap("DM-Over.ut2", {true, yes});
      ASSERT_EQ(app.Dialogs.Questions.size(), 2u);
      EXPECT_EQ(app.Dialogs.Questions[1].text,
                storeChanged ? "The kept copy of Textures/Older.utx has changed since over.zip replaced it.\nPut it "
                               "back all the same?"
                             : "Textures/Older.utx has changed since over.zip installed it.\nPut back the file it "
                               "replaced all the same?");
      // Yes puts back the kept copy, tampered or original. No leaves the game file as it stands:
      // the archive's "new" or the edited text.
      const std::string expected = yes ? (storeChanged ? "tampered" : "old") : (storeChanged ? "new" : "edited since");
      EXPECT_EQ(ReadFile(app.Game / "Textures/Older.utx"), expected);
      EXPECT_TRUE(Log().empty());
      // The kept copy is gone whichever answer was given.
      EXPECT_TRUE(StoreFiles().empty());
    }
  }
}

TEST_F(ReceiptsTest, ARecordWithoutReceiptIsUninstalledAsBefore) {
  GameFile("Textures/Older.utx", "old");
  Zip("over.zip", {{"DM-Over.ut2", "map"}, {"Older.utx", "new"}});
  Install("over.zip");
  // With the receipts gone, the uninstall follows the log alone: the replaced texture is deleted,
  // not restored, and no message is shown.
  std::filesystem::remove_all(Receipts());
  UninstallMap("DM-Over.ut2");
  EXPECT_FALSE(Exists(app.Game / "Textures/Older.utx"));
  EXPECT_TRUE(app.Dialogs.Messages.empty());
}

TEST_F(ReceiptsTest, AnUnchangedArchiveInstalledAgainKeepsItsFirstReceipt) {
  GameFile("Textures/Older.utx", "old");
  form->Settings.InstallOlder = true;
  Zip("over.zip", {{"DM-Over.ut2", "map"}, {"Older.utx", "new"}});
  const auto before = Game();
  Install("over.zip");
  Install("over.zip");
  // Installing the unchanged archive again adds no second receipt and no second kept copy, so one
  // uninstall still restores the original.
  EXPECT_EQ(ReceiptFiles().size(), 1u);
  EXPECT_EQ(StoreFiles().size(), 1u);
  UninstallMap("DM-Over.ut2");
  EXPECT_EQ(Game(), before);
}

// A record that cannot reach the log takes the archive out of the game
// again: what it replaced is back, and no receipt or kept copy is left.
TEST_F(ReceiptsTest, AnInstallWhoseRecordCannotBeWrittenGivesTheGameBack) {
  GameFile("Textures/Older.utx", "the game's older texture", kOld);
  Zip("first.zip", {{"DM-First.ut2", "first"}});
  Install("first.zip");
  ASSERT_EQ(Log().size(), 1u);
  Zip("over.zip", {{"DM-Over.ut2", "map"}, {"Older.utx", "archive texture"}});
  const auto before = Game();
  const std::string log = app.Home / "UT2K3Install.log";
  // rfind(log, 0) == 0 is a prefix test, so every write to any path that starts with the log's
  // path fails while the hook is set.
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& p) { return op == files::FileOp::Write && p.rfind(log, 0) == 0; });
  Install("over.zip");
  // The hook is cleared at once so that only this install meets the failing writes.
  files::SetFaultHook({});
  EXPECT_EQ(Game(), before);
  EXPECT_EQ(Log().size(), 1u);
  // Only the first archive's receipt survives, and the failed install leaves no kept copy.
  EXPECT_EQ(ReceiptFiles().size(), 1u);  // the first archive's
  EXPECT_TRUE(StoreFiles().empty());
}
