#pragma once
// corvane-cli: every view and menu command of the windows from the command
// line. The commands drive the same window classes as the windows, with
// console dialogs, so they behave and report exactly as the menu items do.
namespace cli {
int Main(int argc, char** argv);
}
