#pragma once
#include <string>

struct PageControl;

// Rebuilds the game-type tabs after the five fixed ones, one per key of
// [FileTypes] in file order. Destroying a tab makes "All" the active tab;
// otherwise the active tab stays.
void CreateFileTypeTabs(PageControl& tabs, const std::string& settingsPath);
