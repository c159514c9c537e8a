/*
 * Trims the tabs back to the five fixed ones, resetting the active tab only when some were cut,
 * then appends each file type read.
 */
#include "ui/FileTypeTabs.h"

#include "settings/SettingsFile.h"
#include "ui/Controls.h"

void CreateFileTypeTabs(PageControl& tabs, const std::string& settingsPath) {
  const size_t kFixedTabs = 5;
  if (tabs.Tabs.size() > kFixedTabs) {
    tabs.Tabs.resize(kFixedTabs);
    tabs.ActiveIndex = 0;
  }
  for (const auto& type : ReadFileTypes(settingsPath)) tabs.Tabs.push_back(type);
}
