/*
 * Tests the Zip Info window (TForm7): how it lists an archive's members, sizes and ratios, how its
 * Delete, Install and resize handlers behave, and how it previews a map found inside. ContentsApp
 * starts the application with its archive folder set to a fresh temporary directory. Most tests
 * list that folder on the Archives tab, select one archive and call ViewZip1Click. The
 * Dialogs.OnShow hook for "Form7" runs while the window is being shown, so the rows are read there
 * and the window's own commands are driven from there. CompressionRatio is tested on its own from
 * a table of sizes.
 */
#include <gtest/gtest.h>

#include "archives/ArchiveContents.h"
#include "lists/GridHelpers.h"
#include "mapinfo/PackageWriter.h"
#include "platform/Files.h"
#include "support/FormatFixtures.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"
#include "ui/TForm1.h"
#include "ui/TForm7.h"

namespace {

// Holds a running main window with UT2003 registered at the fixture's game path, and keeps both
// forms at hand; window is the main form's Form7.
struct ContentsApp {
  AppFixture app;
  TempDir zips;
  TForm1* form = nullptr;
  TForm7* window = nullptr;

  ContentsApp() {
    // The shipped settings are written before Start reads them; ZipFolder can only be set once
    // Start has returned the form.
    app.WriteShippedSettings();
    app.Registry.InstallUT2003(app.Game.Path());
    form = &app.Start();
    window = form->Form7.get();
    form->Settings.ZipFolder = zips.Path();
  }
  // Lists the folder and selects the named archive.
  void ShowArchivesAndSelect(const std::string& name) {
    // Selecting the tab re-lists the folder. Row 0 holds the headings, so the search starts at 1.
    // The last row whose name column matches wins, and a name that matches nothing leaves Row
    // unchanged.
    form->SelectTab(kTabArchives);
    for (int r = 1; r < form->StringGrid1.RowCount(); ++r)
      if (form->StringGrid1.Cell(1, r) == name) form->StringGrid1.Row = r;
  }
  // Returns one Zip Info row as its five cells, which the expectations read as number, name,
  // packed size, unpacked size and ratio.
  std::vector<std::string> Row(int r) const {
    std::vector<std::string> cells;
    for (int c = 0; c < 5; ++c) cells.push_back(window->StringGrid1.Cell(c, r));
    return cells;
  }
};

using Cells = std::vector<std::string>;

}  // namespace

// The expected strings give the share saved as a whole percent. For example, 1 of 4 is 75%, 1 of 3
// is 66%, a packed size above the unpacked one is negative (105 of 100 is -5%), and a zero
// unpacked size is 0%.
TEST(CompressionRatio, WholePercentRoundedHalfUp) {
  struct Case {
    uint64_t compressed, uncompressed;
    const char* expected;
  } cases[] = {
      {1, 3, "66%"},
      {2, 3, "33%"},
      {1, 4, "75%"},
      {105, 100, "-5%"},
      {0, 0, "0%"},
      {7, 0, "0%"},
      {500, 500, "0%"},
      {50000000, 100000000, "50%"},
      {1, 1, "0%"},
      {0, 1, "100%"},
      {5000000000ull, 10000000000ull, "50%"},  // Zip64 sizes
  };
  // The sizes are added to each failure message so a failing row can be identified.
  for (const Case& c : cases)
    EXPECT_EQ(archives::CompressionRatio(c.compressed, c.uncompressed), c.expected)
        << c.compressed << " of " << c.uncompressed;
}

TEST(ViewArchive, ShowsTheEntriesOfTheSelectedArchive) {
  ContentsApp a;
  // The directory entry "Maps/" gets no row, names are shown without their folders, and
  // "C:readme.txt" is shown as readme.txt. The sizes are the byte counts of the contents, 10, 3
  // and 1, and the packed and unpacked sizes are equal, so each ratio is 0%.
  WriteFile(a.zips / "pack.zip", zipfixture::MakeRawZip({{"Maps/", ""},
                                                         {"Maps/DM-Deck.ut2", "stored map"},
                                                         {"Textures/Sub/Deck.utx", "tex"},
                                                         {"C:readme.txt", "r"}}));
  a.ShowArchivesAndSelect("pack.zip");
  std::vector<Cells> shown;
  std::string shownName;
  // The rows are captured inside the hook, while the window is up, rather than after ViewZip1Click
  // returns.
  a.app.Dialogs.OnShow["Form7"] = [&](FormBase&) {
    shownName = a.window->Label2;
    for (int r = 1; r <= 4; ++r) shown.push_back(a.Row(r));
  };
  // The resize table gives 200 for the name column at a width of 481, so 100 more pixels makes
  // 225.
  a.window->Width = 581;  // a quarter of the extra width goes to the names
  a.form->ViewZip1Click();
  ASSERT_EQ(a.app.Dialogs.ShownForms, Cells{"Form7"});
  EXPECT_EQ(a.window->StringGrid1.ColWidth(1), 225);
  EXPECT_EQ(shownName, "pack.zip");
  EXPECT_EQ(shown[0], (Cells{"1", "DM-Deck.ut2", "10", "10", "0%"}));
  EXPECT_EQ(shown[1], (Cells{"2", "Deck.utx", "3", "3", "0%"}));
  EXPECT_EQ(shown[2], (Cells{"3", "readme.txt", "1", "1", "0%"}));
  // The fourth row stays blank because only three entries were listed.
  EXPECT_EQ(shown[3], (Cells{"", "", "", "", ""}));
  EXPECT_EQ(a.window->Caption, "Zip Info");
  // The headings are checked exactly as the window spells them.
  EXPECT_EQ(a.window->StringGrid1.Cell(2, 0), " Compresed");
  EXPECT_EQ(a.window->StringGrid1.Cell(3, 0), " Uncompresed");
}

// "none" matches no row, so Row is set by hand to 1. That row is empty in an empty listing, so
// viewing it only sets the status message.
TEST(ViewArchive, RefusesNoSelectionAndUnsupportedFiles) {
  ContentsApp a;
  a.app.Dialogs.Answers.clear();
  a.ShowArchivesAndSelect("none");
  a.form->StringGrid1.Row = 1;
  a.form->ViewZip1Click();
  EXPECT_EQ(a.form->StatusBar1.Panels[0], "Select Archive To View.");

  // With validation off, a file that is not an archive still appears in the listing. Viewing it
  // then gives a message and opens no window.
  a.form->Settings.ValidateArchives = false;
  WriteFile(a.zips / "setup.exe", "MZ not an archive");
  a.ShowArchivesAndSelect("setup.exe");
  a.form->ViewZip1Click();
  EXPECT_EQ(a.app.Dialogs.Messages, Cells{"setup.exe is an Unsupported Archive Format."});
  EXPECT_TRUE(a.app.Dialogs.ShownForms.empty());
}

// A ZIP archive with no entries still opens the window with its name. FirstEmptyRow of 1 means no
// entry rows were filled.
TEST(ViewArchive, AnArchiveWithoutEntriesOpensAnEmptyWindow) {
  ContentsApp a;
  WriteFile(a.zips / "empty.zip", zipfixture::MakeRawZip({}));
  a.ShowArchivesAndSelect("empty.zip");
  a.form->ViewZip1Click();
  EXPECT_EQ(a.app.Dialogs.ShownForms, Cells{"Form7"});
  EXPECT_EQ(a.window->Label2, "empty.zip");
  EXPECT_EQ(FirstEmptyRow(a.window->StringGrid1), 1);
}

// The whole sequence runs inside the show hook, so every click acts on the open window. A "no"
// answer leaves both the file and the label. A "yes" answer deletes the file, repaints the main
// window with the new status, re-lists the folder, and resets the grid to an empty 11-row layout.
TEST(ZipInfoWindow, DeleteZipEmptiesTheWindowThenInstallAndDeleteCloseIt) {
  ContentsApp a;
  WriteFile(a.zips / "pack.zip", zipfixture::MakeZip({{"DM-Deck.ut2", "map"}}));
  a.ShowArchivesAndSelect("pack.zip");
  TForm7& w = *a.window;
  a.app.Dialogs.OnShow["Form7"] = [&](FormBase&) {
    a.app.Dialogs.Answers = {false};
    w.DeleteZip1Click();
    EXPECT_TRUE(Exists(a.zips / "pack.zip"));
    EXPECT_EQ(w.Label2, "pack.zip");

    std::string painted;
    a.form->OnRepaint = [&] { painted = a.form->StatusBar1.Panels[0]; };
    a.app.Dialogs.Answers = {true};
    w.DeleteZip1Click();
    EXPECT_FALSE(Exists(a.zips / "pack.zip"));
    EXPECT_EQ(a.form->StatusBar1.Panels[0], "File Deleted.");
    EXPECT_EQ(painted, "File Deleted.");                           // shown behind the open window at once
    EXPECT_EQ(a.form->StatusBar1.Panels[1], "0 Archives Found.");  // the main view was refreshed
    EXPECT_EQ(w.Label2, "");
    EXPECT_EQ(w.StringGrid1.RowCount(), 11);
    EXPECT_EQ(FirstEmptyRow(w.StringGrid1), 1);
    EXPECT_EQ(w.StringGrid1.ColWidth(1), 200);

    // Once the label is empty, Install and Delete each show a message and hide the window. Visible
    // is set again before each call so that each hide can be observed.
    w.Visible = true;
    w.InstallZip1Click();
    EXPECT_EQ(a.app.Dialogs.Messages.back(), "There is no Archive to Install.");
    EXPECT_FALSE(w.Visible);
    w.Visible = true;
    w.DeleteZip1Click();
    EXPECT_EQ(a.app.Dialogs.Messages.back(), "There is no Archive to Delete.");
    EXPECT_FALSE(w.Visible);
  };
  a.form->ViewZip1Click();
  // Only the two delete confirmations asked anything; the calls made with no archive shown asked
  // nothing.
  EXPECT_EQ(a.app.Dialogs.Questions.size(), 2u);
}

// Label2 is set directly, without opening the window, because DeleteZip1Click acts on the archive
// named there inside the archive folder. The fault hook fails every delete, and it is cleared
// right after the call.
TEST(ZipInfoWindow, DeleteZipThatFailsSaysSo) {
  ContentsApp a;
  WriteFile(a.zips / "pack.zip", zipfixture::MakeZip({{"DM-Deck.ut2", "map"}}));
  a.window->Label2 = "pack.zip";
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Delete; });
  a.app.Dialogs.Answers = {true};
  a.window->DeleteZip1Click();
  files::SetFaultHook({});
  EXPECT_TRUE(Exists(a.zips / "pack.zip"));
  EXPECT_EQ(a.form->StatusBar1.Panels[0], "File was not Deleted.");
}

// Each case fills the given number of entries into a reset grid and checks the layout FormResize
// computes. Column 0 stays 30 in every case. At width 481 the other columns are 200, 75, 77 and
// 50. Twenty entries give 21 rows (heading plus 20), which takes 18 pixels from the name column.
TEST(ZipInfoWindow, ResizeFitsRowsAndColumns) {
  ContentsApp a;
  TForm7& w = *a.window;
  StringGrid& g = w.StringGrid1;
  struct Case {
    int width, height, entries;
    int rows, header, col1, col2, col3, col4;
  } cases[] = {
      {481, 207, 3, 11, 22, 200, 75, 77, 50},    // 11 visible rows, no scroll bar
      {581, 207, 3, 11, 22, 225, 100, 102, 75},  // 100 wider: +25 each
      {481, 215, 3, 11, 30, 200, 75, 77, 50},    // 8 pixels left over go to the heading
      {481, 207, 20, 21, 22, 182, 75, 77, 50},   // more rows than fit: scroll bar
  };
  for (const Case& c : cases) {
    // The reset makes each case start from the same grid, so no rows or widths carry over from the
    // case before.
    ResetGrid(g, 0, 0, 1, 200, 10);
    for (int r = 1; r <= c.entries; ++r) {
      // The row count grows only when an entry falls past the last row. Three entries therefore
      // keep the reset row count, and the resize alone decides the 11.
      if (r >= g.RowCount()) g.SetRowCount(r + 1);
      g.SetCell(0, r, std::to_string(r));
    }
    w.Width = c.width;
    g.Height = c.height;
    w.FormResize();
    EXPECT_EQ(g.RowCount(), c.rows) << c.width << "x" << c.height;
    EXPECT_EQ(g.HeaderRowHeight, c.header);
    EXPECT_EQ(g.ColWidth(0), 30);
    EXPECT_EQ(g.ColWidth(1), c.col1) << c.width << " " << c.entries;
    EXPECT_EQ(g.ColWidth(2), c.col2);
    EXPECT_EQ(g.ColWidth(3), c.col3);
    EXPECT_EQ(g.ColWidth(4), c.col4);
  }
}

// WaitForWorkers runs inside the hook, so the install finishes while the window is still shown;
// Visible then shows that installing did not close it.
TEST(ZipInfoWindow, InstallZipInstallsTheShownArchiveAndStaysOpen) {
  ContentsApp a;
  a.app.MakeGameFolders();
  WriteFile(a.zips / "pack.zip", zipfixture::MakeZip({{"Maps/DM-Deck.ut2", "map"}}));
  a.ShowArchivesAndSelect("pack.zip");
  a.app.Dialogs.OnShow["Form7"] = [&](FormBase& shown) {
    a.window->InstallZip1Click();
    a.app.WaitForWorkers();
    EXPECT_TRUE(shown.Visible);
  };
  a.form->ViewZip1Click();
  EXPECT_EQ(ReadFile(a.app.Game / "Maps/DM-Deck.ut2"), "map");
  EXPECT_EQ(a.form->StatusBar1.Panels[0], "Installing Finnished.");
}

// Each archive leads to a different panel state. A real map package shows Details, a .ut2 file
// that is not a package shows NoDetails, and an archive without a map shows Nothing.
TEST(ZipInfoWindow, TheArchivesMapShowsItsDetailsWithoutInstallingIt) {
  ContentsApp a;
  mapinfo::MapPackagePlan plan;
  plan.title = "Packed";
  WriteFile(a.zips / "map.zip",
            zipfixture::MakeZip({{"readme.txt", "r"}, {"Maps/DM-Packed.ut2", MakeMapPackage(plan)}}));
  WriteFile(a.zips / "text.zip", zipfixture::MakeZip({{"DM-Text.ut2", "not a package"}}));
  WriteFile(a.zips / "tex.zip", zipfixture::MakeZip({{"Tex.utx", "texture"}}));
  using Show = mapinfo::MapDetailsPanel::Show;
  const std::pair<const char*, Show> cases[] = {
      {"map.zip", Show::Details}, {"text.zip", Show::NoDetails}, {"tex.zip", Show::Nothing}};
  for (const auto& [archive, show] : cases) {
    a.ShowArchivesAndSelect(archive);
    a.form->ViewZip1Click();
    EXPECT_EQ(a.window->MapDetails.Showing, show) << archive;
  }
  a.ShowArchivesAndSelect("map.zip");
  a.form->ViewZip1Click();
  // The title comes from the plan, and the file name is shown without its "Maps/" folder.
  EXPECT_EQ(a.window->MapDetails.Details.title, "Packed");
  EXPECT_EQ(a.window->MapDetails.FileName, "DM-Packed.ut2");
  EXPECT_EQ(a.window->MapDetails.Details.screenshot.width, 8);
  // Previewing installs no map and leaves no file in Home/Zips.
  EXPECT_FALSE(Exists(a.app.Game / "Maps/DM-Packed.ut2"));
  EXPECT_TRUE(files::ListDirectory(a.app.Home / "Zips").empty());
  EXPECT_TRUE(a.app.Dialogs.Messages.empty());
}

// Zip Info lists every member of the other formats, a package's setup files
// included, and previews the map inside them as it does a ZIP archive's.
TEST(ZipInfoWindow, OtherFormatsShowTheirMembersAndTheirMap) {
  mapinfo::MapPackagePlan plan;
  plan.title = "Packed";
  // The map package is built once and reused for every format.
  const std::string map = MakeMapPackage(plan);
  for (formatfixture::Kind kind : formatfixture::AllKinds()) {
    SCOPED_TRACE(formatfixture::KindName(kind));
    // A fresh application for each format keeps one format's dialogs and listing out of the next.
    ContentsApp a;
    const bool package = kind == formatfixture::Kind::Package;
    // Package members use backslash paths; the other formats use forward slashes.
    const char separator = package ? '\\' : '/';
    std::vector<formatfixture::Member> members = {{std::string("Help") + separator + "readme.txt", "r"},
                                                  {std::string("Maps") + separator + "DM-Packed.ut2", map}};
    // For a package, the setup manifest goes first and is expected as row 1. Its size is 9:
    // "[Setup]" is 7 bytes plus CR LF.
    if (package) members.insert(members.begin(), {"System\\Manifest.ini", "[Setup]\r\n"});
    const std::string name = "pack" + formatfixture::ExtensionOf(kind);
    formatfixture::WriteArchive(kind, a.zips / name, members, 1041500000);
    a.ShowArchivesAndSelect(name);
    std::vector<Cells> shown;
    a.app.Dialogs.OnShow["Form7"] = [&](FormBase&) {
      for (int r = 1; r <= 4; ++r) shown.push_back(a.Row(r));
    };
    a.form->ViewZip1Click();
    ASSERT_EQ(a.app.Dialogs.ShownForms, Cells{"Form7"});
    std::vector<Cells> expected;
    if (package) expected.push_back({"1", "Manifest.ini", "9", "9", "0%"});
    // A 7-Zip archive does not tell its members' packed sizes: none is shown.
    const bool packedKnown = kind != formatfixture::Kind::SevenZip;
    // expected.size() + 1 numbers the rows after the optional manifest, so readme.txt is row 2 in
    // a package and row 1 otherwise.
    expected.push_back(
        {std::to_string(expected.size() + 1), "readme.txt", packedKnown ? "1" : "", "1", packedKnown ? "0%" : ""});
    const std::string size = std::to_string(map.size());
    expected.push_back(
        {std::to_string(expected.size() + 1), "DM-Packed.ut2", packedKnown ? size : "", size, packedKnown ? "0%" : ""});
    while (expected.size() < 4) expected.push_back({"", "", "", "", ""});
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(a.window->MapDetails.Details.title, "Packed");
    EXPECT_TRUE(a.app.Dialogs.Messages.empty());
  }
}

// A RAR member's packed size is the one its header gives, whatever it
// unpacks to; the window and zip-info show it with its ratio.
TEST(ZipInfoWindow, RarMembersShowThePackedSizeTheirHeadersGive) {
  // Both RAR header versions are checked.
  for (formatfixture::Kind kind : {formatfixture::Kind::Rar4, formatfixture::Kind::Rar5}) {
    SCOPED_TRACE(formatfixture::KindName(kind));
    ContentsApp a;
    // The member stores 250 bytes, and its header gives 1000 as the unpacked size. The row shows
    // 250 and 1000, and a ratio of 75%, since 250 is a quarter of 1000.
    formatfixture::Member packed{"Textures/Packed.utx", std::string(250, 'p')};
    packed.unpackedSize = 1000;
    formatfixture::WriteArchive(kind, a.zips / "packed.rar", {packed, {"Stored.utx", "stored"}}, 1041500000);
    a.ShowArchivesAndSelect("packed.rar");
    std::vector<Cells> shown;
    a.app.Dialogs.OnShow["Form7"] = [&](FormBase&) {
      for (int r = 1; r <= 2; ++r) shown.push_back(a.Row(r));
    };
    a.form->ViewZip1Click();
    EXPECT_EQ(shown,
              (std::vector<Cells>{{"1", "Packed.utx", "250", "1000", "75%"}, {"2", "Stored.utx", "6", "6", "0%"}}));
  }
}
