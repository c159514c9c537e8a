/*
 * Checks the map and archive search from end to end: a queued answer stands in for the text
 * prompt, and the results window's show hook lets a test press its buttons while it is open.
 * SearchFixture reads the hit names back out of the results grid. The tests cover which names
 * match, what the status bar and labels say, how the grid is laid out when resized, and saving the
 * hits as a map list.
 */
#include <gtest/gtest.h>

#include "MaintenanceFixture.h"
#include "platform/Files.h"
#include "ui/TForm5.h"

namespace {

// Each test makes its own fixture, so the lists of prompts, shown forms and dialogs start empty.
struct SearchFixture : MaintenanceFixture {
  TForm5& Results() { return *Form().Form5; }
  // Searches with the given text; `whileShown` runs in the results window.
  void Find(const std::optional<std::string>& text, std::function<void(TForm5&)> whileShown = nullptr) {
    // Each search takes one queued answer; std::nullopt and "" both end as "Nothing Entered."
    // without showing the results window.
    app.Dialogs.Inputs.push_back(text);
    // Set again on every Find, so a `whileShown` from an earlier search never runs for a later
    // one.
    app.Dialogs.OnShow["Form5"] = [whileShown](FormBase& f) {
      if (whileShown) whileShown(static_cast<TForm5&>(f));
    };
    Form().FindMap1Click();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // Row 0 is the header and column 1 the file name. Stopping at the first empty row matters
    // because a short result list is padded with empty rows.
    for (int r = 1; r < FirstEmptyRow(Results().StringGrid1); ++r) names.push_back(Results().StringGrid1.Cell(1, r));
    return names;
  }
};

}  // namespace

TEST(Search, FindsNamesInAnyLetterCaseAndAcrossTheExtension) {
  struct Case {
    std::string text;
    std::vector<std::string> hits;
  } cases[] = {
      {"ut2", {"DM-Foo.ut2", "ctf-Bar.UT2", "DM-FooBar.ut2"}},
      {"FOO", {"DM-Foo.ut2", "DM-FooBar.ut2"}},
      {"o.UT", {"DM-Foo.ut2"}},
      {"10", {}},    // only in the size column
      {"2003", {}},  // only in the date column
  };
  // A new fixture per case keeps Prompts at one entry, so the prompt checks below see only this
  // search.
  for (const auto& c : cases) {
    SearchFixture t;
    t.ListMaps({"DM-Foo.ut2", "ctf-Bar.UT2", "DM-FooBar.ut2", "AS-Other.unr"}, false);
    t.Find(c.text);
    EXPECT_EQ(t.Names(), c.hits) << c.text;
    EXPECT_EQ(t.Status(), "Found " + std::to_string(c.hits.size()) + " Map Names Containg " + c.text + ".");
    EXPECT_EQ(t.Results().Label2, c.text);
    EXPECT_EQ(t.Results().Label4, std::to_string(c.hits.size()));
    EXPECT_EQ(t.app.Dialogs.ShownForms, std::vector<std::string>{"Form5"});
    ASSERT_EQ(t.app.Dialogs.Prompts.size(), 1u);
    EXPECT_EQ(t.app.Dialogs.Prompts[0].caption, "Find Map");
    EXPECT_EQ(t.app.Dialogs.Prompts[0].prompt, "Map Name : eg SkyLine");
    EXPECT_EQ(t.app.Dialogs.Prompts[0].initial, "");
  }
  // Hits keep the row's size and date, in grid order, numbered anew.
  SearchFixture t;
  // "a.ut2" comes first in the grid but is no hit, so DM-Foo.ut2 moves to row 1 and is numbered
  // "1".
  t.ListMaps({"a.ut2", "DM-Foo.ut2"}, false);
  t.Find("foo");
  EXPECT_EQ(t.Results().StringGrid1.Cell(0, 1), "1");
  EXPECT_EQ(t.Results().StringGrid1.Cell(2, 1), "10");
  EXPECT_EQ(t.Results().StringGrid1.Cell(3, 1), "01/02/2003 10:11:12");
}

TEST(Search, NothingEnteredAndFindArchiveTexts) {
  SearchFixture t;
  t.ListMaps({"DM-Foo.ut2"}, false);
  t.Find(std::nullopt);
  t.Find("");
  EXPECT_EQ(t.Status(), "Nothing Entered.");
  EXPECT_TRUE(t.app.Dialogs.ShownForms.empty());

  t.ListMaps({"SkyLine.zip", "Other.exe"}, false);
  t.app.Dialogs.Inputs.push_back("skyline");
  t.Form().FindZip1Click();
  EXPECT_EQ(t.app.Dialogs.Prompts.back().caption, "Find Archive");
  EXPECT_EQ(t.app.Dialogs.Prompts.back().prompt, "Archive Name : eg SkyLine");
  EXPECT_EQ(t.Status(), "Found 1 Archive Names Containg skyline.");
  EXPECT_EQ(t.Names(), std::vector<std::string>{"SkyLine.zip"});
}

TEST(Search, ResultsGridLayout) {
  SearchFixture t;
  TForm5& r = t.Results();
  EXPECT_EQ(r.Caption, "Search Results");
  EXPECT_EQ(r.StringGrid1.HeaderRowHeight, 20);
  EXPECT_EQ(r.StringGrid1.Cell(1, 0), " File Name");
  EXPECT_EQ(r.StringGrid1.Cell(2, 0), " File Size (KB)");
  EXPECT_EQ(r.StringGrid1.Cell(3, 0), " File Created");
  // Taken at the window's first size, before any search. It is the row count a short result list
  // is padded up to.
  const int fit = VisibleRows(r.StringGrid1);

  // Few hits: the grid is filled with empty rows; many: one row per hit and
  // room for the scroll bar.
  r.Width = 560;  // extra = 10
  std::vector<std::string> names;
  for (int i = 0; i < fit + 3; ++i) names.push_back("DM-Map" + std::to_string(i) + ".ut2");
  t.ListMaps(names, false);
  t.Find("Map1");
  // One hit among fit + 3 maps: the grid still shows `fit` rows.
  EXPECT_EQ(r.StringGrid1.RowCount(), fit);
  EXPECT_EQ(r.StringGrid1.ColWidth(1), 260);
  t.Find("map");
  EXPECT_EQ(r.StringGrid1.RowCount(), fit + 4);
  // fit + 3 hits plus the header give fit + 4 rows, and column 1 loses 18 pixels, 260 down to 242,
  // to make room for the scroll bar.
  EXPECT_EQ(r.StringGrid1.ColWidth(1), 242);
  EXPECT_EQ(r.Label4, std::to_string(fit + 3));

  // Resizing: rows, header height and widths follow the window.
  struct Case {
    int width, gridHeight, rows, header, col1, col2, col3;
  } cases[] = {
      {530, 171, fit + 4, 22, 232, 80, 121},
      {590, 400, 21, (400 - 9) % 18 + 22, 270, 100, 141},  // all hits fit now
      {500, 171, fit + 4, 22, 270, 100, 141},              // narrower: widths stay
  };
  // The header takes the rows' leftover height: for a 400-pixel grid, (400 - 9) % 18 = 13, so the
  // header is 22 + 13 = 35.
  for (const auto& c : cases) {
    r.Width = c.width;
    r.StringGrid1.Height = c.gridHeight;
    r.FormResize();
    EXPECT_EQ(r.StringGrid1.RowCount(), c.rows) << c.width;
    EXPECT_EQ(r.StringGrid1.HeaderRowHeight, c.header) << c.width;
    EXPECT_EQ(r.StringGrid1.ColWidth(1), c.col1) << c.width;
    EXPECT_EQ(r.StringGrid1.ColWidth(2), c.col2) << c.width;
    EXPECT_EQ(r.StringGrid1.ColWidth(3), c.col3) << c.width;
  }
}

TEST(Search, SaveWritesTheHitsAsAMapList) {
  SearchFixture t;
  t.ListMaps({"DM-Foo.ut2", "ctf-Bar.ut2", "DM-Baz.ut2"}, false);
  const std::string list = t.app.Home / "found.mps";
  t.app.Dialogs.SaveChoices.push_back(list);
  // Button1Click runs while Form5 is still shown. The queued save choice answers its save dialog.
  t.Find("dm", [](TForm5& r) { r.Run(&TForm5::Button1Click); });
  ASSERT_EQ(t.app.Dialogs.SaveDialogs.size(), 1u);
  const FileDialogOptions& o = t.app.Dialogs.SaveDialogs[0];
  EXPECT_EQ(o.title, "Save Maps List.");
  EXPECT_EQ(o.filter, "Maps List (*.mps)|*.mps");
  EXPECT_EQ(o.defaultExt, "mps");
  EXPECT_TRUE(o.pathMustExist);
  EXPECT_FALSE(o.overwritePrompt);
  EXPECT_EQ(ReadFile(list), "DM-Foo.ut2\t10\t01/02/2003 10:11:12\r\nDM-Baz.ut2\t10\t01/02/2003 10:11:12\r\n");
  EXPECT_EQ(t.Form().StatusBar1.Panels[1], "2 Maps Saved to File.");

  // No hit: an empty list replaces the file. Cancel: nothing written.
  t.app.Dialogs.SaveChoices.push_back(list);
  t.Find("zzz", [](TForm5& r) { r.Run(&TForm5::Button1Click); });
  EXPECT_EQ(ReadFile(list), "");
  EXPECT_EQ(t.Form().StatusBar1.Panels[1], "0 Maps Saved to File.");
  // No save choice is queued this time, so the dialog is cancelled and the empty file from the
  // previous save stays as it is.
  t.Find("dm", [](TForm5& r) { r.Run(&TForm5::Button1Click); });
  EXPECT_EQ(ReadFile(list), "");

  // A target that cannot be written: the error box, no status.
  t.Form().StatusBar1.Panels[1] = "";
  t.app.Dialogs.SaveChoices.push_back(list);
  // Every write fails, so saving shows one error box and leaves Panels[1] as the test set it.
  files::SetFaultHook([](files::FileOp op, const std::string&) { return op == files::FileOp::Write; });
  t.Find("dm", [](TForm5& r) { r.Run(&TForm5::Button1Click); });
  files::SetFaultHook(nullptr);
  EXPECT_EQ(t.app.Dialogs.Errors.size(), 1u);
  EXPECT_EQ(t.Form().StatusBar1.Panels[1], "");
}
