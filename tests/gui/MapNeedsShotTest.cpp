// A picture of the main window over the demo game with CTF-Maul selected:
// its details panel lists what the map needs, a missing texture package
// first and marked, then one only in the Cache, then those found. With
// CORVANE_SCREENSHOT_DIR set the picture is kept there as map-needs.png
// (scripts/screenshot-needs.sh).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QTableView>
#include <QTreeWidget>
#include <chrono>
#include <cstdlib>

#include "demo/DemoGame.h"
#include "platform/MainThread.h"
#include "platform/Registry.h"
#include "settings/ShippedSettings.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtMainThread.h"

TEST(MapNeedsShot, TheDetailsPanelListsAMissingAndACacheOnlyPackage) {
  TempDir dir;
  const demo::DemoLayout demo = demo::MakeDemoGame(dir / "demo", ShippedSettingsIni());
  registry::WineRegistry registry(demo.winePrefix);
  ScriptedDialogs dialogs;
  QtMainThread dispatcher;
  mainthread::SetDispatcher(&dispatcher);
  {
    TForm1 form(demo.home, registry, dialogs);
    form.CreateSecondaryForms();
    MainWindow window(form);
    form.OnRepaint = [&window] { window.Render(); };
    window.show();
    window.resize(window.width(), 660);  // room for the whole list under the screenshot
    window.Act(&TForm1::FormShow);

    int row = 0;
    for (int r = 1; r < form.StringGrid1.RowCount(); ++r)
      if (form.StringGrid1.Cell(1, r) == "CTF-Maul.ut2") row = r;
    ASSERT_GT(row, 0);
    window.findChild<QTableView*>("StringGrid1")->selectRow(row - 1);
    auto* needs = window.findChild<QTreeWidget*>("MapNeeds");
    ASSERT_NE(needs, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((needs->topLevelItemCount() == 0 || mainthread::ActiveWorkers() > 0) &&
           std::chrono::steady_clock::now() < deadline)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();

    QStringList rows;
    for (int i = 0; i < needs->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = needs->topLevelItem(i);
      rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2) + (item->font(0).bold() ? "|marked" : "");
    }
    EXPECT_EQ(rows, (QStringList{"MaulTex|Texture|missing|marked", "DownloadedTex|Texture|only in Cache (convertible)",
                                 "Engine|Class|found", "AntalusTex|Texture|found"}));
    EXPECT_TRUE(needs->isVisible());
    const QPixmap picture = window.grab();
    if (const char* folder = std::getenv("CORVANE_SCREENSHOT_DIR")) {
      EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + "/map-needs.png"));
    }
    form.OnRepaint = nullptr;
  }
  mainthread::SetDispatcher(nullptr);
}
