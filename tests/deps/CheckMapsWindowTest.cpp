// The details panel's "Needs" list and the Check Maps window, driven
// headless: reads happen on the details worker, results arrive in steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "mapinfo/PackageWriter.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm13.h"

using Show = mapinfo::MapDetailsPanel::Show;

namespace {

// A game with Engine.u and CityTex.utx present and four files in Maps. DM-Fine needs only CityTex.
// DM-Lacks also needs Gone, which has no file. DM-Also needs Absent. DM-Text is not a package. The
// form starts only after all these files are written.
struct GameWithNeeds {
  AppFixture app;
  TForm1* form = nullptr;
  GameWithNeeds() {
    app.PrepareGame();
    WriteFile(app.Game / "System/Engine.u", "");
    WriteFile(app.Game / "Textures/CityTex.utx", "");
    Map("DM-Fine.ut2", {{"CityTex", "", "Texture", "Brick"}});
    Map("DM-Lacks.ut2", {{"CityTex", "", "Texture", "Brick"}, {"Gone", "Rocks", "StaticMesh", "Rock"}});
    Map("DM-Also.ut2", {{"Absent", "", "Sound", "Howl"}});
    WriteFile(app.Game / "Maps/DM-Text.ut2", "text, not a package");
    form = &app.Start();
  }
  void Map(const std::string& name, std::vector<mapinfo::MapPackagePlan::Need> needs) {
    mapinfo::MapPackagePlan plan;
    plan.needs = std::move(needs);
    WriteFile(app.Game / ("Maps/" + name), mapinfo::MakeMapPackage(plan));
  }
  // Scans the grid from row 1 for the name in column 1. If no row matches, the current row stays
  // selected and its details are asked for instead.
  void Select(const std::string& name) {
    for (int r = 1; r < form->StringGrid1.RowCount(); ++r)
      if (form->StringGrid1.Cell(1, r) == name) form->StringGrid1.Row = r;
    form->ShowSelectedMapDetails();
  }
  // Flattens each need into "package|kinds|status", adding "|marked" when it is flagged missing,
  // so a whole list compares as strings.
  std::vector<std::string> Needs() const {
    std::vector<std::string> rows;
    for (const mapinfo::MapNeed& n : form->MapDetails.Details.needs)
      rows.push_back(n.package + "|" + n.kinds + "|" + n.status + (n.missing ? "|marked" : ""));
    return rows;
  }
};

}  // namespace

TEST(MapNeeds, ListedMissingFirstAndReadAgainAfterARefresh) {
  GameWithNeeds g;
  g.Select("DM-Lacks.ut2");
  // The read happens on the details worker, so the queue is pumped until its result arrives.
  ASSERT_TRUE(g.app.Queue.PumpUntil([&] { return g.form->MapDetails.Showing == Show::Details; }));
  EXPECT_EQ(g.Needs(), (std::vector<std::string>{"Gone|StaticMesh|missing|marked", "Engine|Class|found",
                                                 "CityTex|Texture|found"}));
  EXPECT_NE(g.form->MapDetails.Text().find("GUID 5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A"), std::string::npos);

  // The package arrives: after a refresh the map shows at once as read,
  // then as it is now.
  g.app.WaitForWorkers();
  WriteFile(g.app.Game / "StaticMeshes/Gone.usx", "");
  g.form->PageControl1Change();
  g.Select("DM-Lacks.ut2");
  // After the refresh, the result already read is shown at once. The pump then waits for the new
  // read, which lists nothing missing and puts Gone last.
  EXPECT_EQ(g.form->MapDetails.Showing, Show::Details);
  ASSERT_TRUE(g.app.Queue.PumpUntil([&] { return g.Needs().size() == 3 && g.Needs()[0] == "Engine|Class|found"; }));
  EXPECT_EQ(g.Needs(),
            (std::vector<std::string>{"Engine|Class|found", "CityTex|Texture|found", "Gone|StaticMesh|found"}));
}

TEST(CheckMaps, ListsTheMapsOfTheViewThatLackPackagesAndShowsTheSelectedOne) {
  GameWithNeeds g;
  std::vector<std::vector<std::string>> rows;
  std::string label;
  // This runs when the Check Maps window shows, inside the Run call below, while the check is
  // still going.
  g.app.Dialogs.OnShow["Form13"] = [&](FormBase&) {
    TForm13& f = *g.form->Form13;
    // Details asked for while the check runs go first.
    g.Select("DM-Fine.ut2");
    ASSERT_TRUE(g.app.Queue.PumpUntil([&] { return !f.Checking; }));
    label = f.Label1;
    for (int r = 1; !f.StringGrid1.Cell(1, r).empty(); ++r)
      rows.push_back({f.StringGrid1.Cell(1, r), f.StringGrid1.Cell(2, r)});
    for (int r = 1; !f.StringGrid1.Cell(1, r).empty(); ++r)
      if (f.StringGrid1.Cell(1, r) == "DM-Lacks.ut2") f.StringGrid1.Row = r;
    // Clicking a row shows that map in the main form's details panel. Its missing package leads
    // the Needs list.
    f.StringGrid1Click();
    ASSERT_TRUE(g.app.Queue.PumpUntil(
        [&] { return g.form->MapDetails.FileName == "DM-Lacks.ut2" && g.form->MapDetails.Showing == Show::Details; }));
    EXPECT_EQ(g.Needs()[0], "Gone|StaticMesh|missing|marked");
  };
  g.form->Run(&TForm1::CheckMaps1Click);
  std::sort(rows.begin(), rows.end());
  // DM-Also and DM-Lacks lack a package and DM-Text cannot be read. DM-Fine passes and is not
  // listed.
  EXPECT_EQ(label, "2 of 4 maps need packages that are missing. 1 cannot be read.");
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"DM-Also.ut2", "Absent"},
                                                         {"DM-Lacks.ut2", "Gone"},
                                                         {"DM-Text.ut2", "cannot be read: not a game package"}}));
  EXPECT_EQ(g.form->Form13->CheckId, 0u);  // closed: later results are not wanted
  // Waiting lets no worker outlive the fixture.
  g.app.WaitForWorkers();
}
