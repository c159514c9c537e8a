#pragma once
// A main window over a game with the shipped settings, whose grid lists the
// maps a test names (as a map view does), and an install log the test
// writes line by line.
#include <string>
#include <vector>

#include "lists/GridHelpers.h"
#include "platform/Text.h"
#include "platform/TextLines.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"

struct MaintenanceFixture {
  AppFixture app;
  TForm1* form = nullptr;

  explicit MaintenanceFixture(const std::string& settings = ShippedSettingsText()) {
    app.WriteSettings(settings);
    app.MakeGameFolders();
    app.Registry.InstallUT2003(app.Game.Path());
    form = &app.Start();
  }
  TForm1& Form() { return *form; }
  std::string Maps(const std::string& name) const { return app.Game / ("Maps/" + name); }
  std::string LogPath() const { return app.Home / "UT2K3Install.log"; }

  // Creates the map files (content = their name) and lists them in the grid.
  void ListMaps(const std::vector<std::string>& names, bool createFiles = true) {
    std::vector<std::string> lines;
    for (const auto& n : names) {
      if (createFiles) WriteFile(Maps(n), n);
      lines.push_back(n + "\t" + std::to_string(n.size()) + "\t01/02/2003 10:11:12");
    }
    form->ResetMainGrid(static_cast<int>(lines.size()));
    FillGrid(lines, form->StringGrid1);
    form->StringGrid1.Row = 1;
  }
  void Select(const std::string& name) {
    for (int r = 1; r < form->StringGrid1.RowCount(); ++r)
      if (form->StringGrid1.Cell(1, r) == name) form->StringGrid1.Row = r;
  }
  void WriteLog(const std::vector<std::string>& lines) { textlines::SaveToFile(LogPath(), lines); }
  std::vector<std::string> Log() const { return textlines::LoadFromFile(LogPath()); }
  const std::string& Status() const { return form->StatusBar1.Panels[0]; }
};

// A record as the installer writes it: name TAB date TAB for every file.
inline std::string Record(const std::vector<std::string>& names) {
  std::string line;
  for (const auto& n : names) line += n + "\t01/02/2003 10:11:12\t";
  return line;
}
