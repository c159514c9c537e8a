#pragma once
// A game with a Cache folder, the shipped settings and a main window on the
// Cache tab.
#include <string>

#include "support/TestEnv.h"
#include "ui/TForm1.h"

struct CacheApp : AppFixture {
  CacheApp() {
    WriteShippedSettings();
    MakeGameFolders();
    Registry.InstallUT2003(Game.Path());
  }
  std::string CacheDir() const { return Game / "Cache/"; }
  std::string IndexPath() const { return CacheDir() + "Cache.ini"; }
  void WriteIndex(const std::string& text) { WriteFile(IndexPath(), text); }
  void WriteCacheFile(const std::string& name, const std::string& content = "data") {
    WriteFile(CacheDir() + name, content);
  }
  TForm1& OpenCacheTab() {
    TForm1& form = Start();
    form.SelectTab(kTabCache);
    return form;
  }
  // Column 1 of the data rows that have a row number.
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    const StringGrid& g = Form().StringGrid1;
    for (int r = 1; r < g.RowCount() && !g.Cell(0, r).empty(); ++r) names.push_back(g.Cell(1, r));
    return names;
  }
  void SelectRow(int row) { Form().StringGrid1.Row = row; }
};
