#pragma once
// The main window's keys and the commands they run. The windows translate
// a pressed key into a Key and run what KeyCommandFor gives; which view
// command a key means is decided here, once.
#include <string>

class TForm1;

enum class Key { Other, Tab, Backtab, PageDown, PageUp, F5, F, Delete, Enter, F10, Menu };

struct KeyPress {
  Key key = Key::Other;
  bool ctrl = false, shift = false;
};

enum class KeyCommand { None, NextTab, PreviousTab, Refresh, Delete, Search, Open, PopupMenu };

// Ctrl+Tab and Ctrl+PgDown: the next tab; Ctrl+Shift+Tab and Ctrl+PgUp:
// the previous one; F5: refresh; Ctrl+F: search; Del: delete; Enter: open;
// Shift+F10 and the Menu key: the pop-up menu.
KeyCommand KeyCommandFor(const KeyPress& press);

// The tab NextTab and PreviousTab select, round the ends; -1 for the
// other commands.
int TabAfterKey(const TForm1& form, KeyCommand command);

// The handler of the current view that a command runs there; null when the
// view has none (the install log has no delete, the map views no Enter).
using FormHandler = void (TForm1::*)();
FormHandler ViewHandlerFor(const TForm1& form, KeyCommand command);
