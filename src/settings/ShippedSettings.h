#pragma once
// The text of the Settings.ini that comes with the program (generated at
// build time from resources/Settings.ini).
const char* ShippedSettingsIni();
