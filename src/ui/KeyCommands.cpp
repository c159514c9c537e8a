/*
 * Maps a key press to a command, picks the tab that tab-switching commands select, and picks the
 * main window's handler that a view command runs on the current tab.
 */
#include "ui/KeyCommands.h"

#include "ui/TForm1.h"

KeyCommand KeyCommandFor(const KeyPress& p) {
  switch (p.key) {
    // Ctrl+Tab goes forward and Ctrl+Shift+Tab goes back; without Ctrl, Tab is left to the window.
    case Key::Tab: return p.ctrl ? (p.shift ? KeyCommand::PreviousTab : KeyCommand::NextTab) : KeyCommand::None;
    // Only Ctrl is tested here, so Ctrl+Backtab gives the previous tab whether or not Shift is
    // also reported.
    case Key::Backtab: return p.ctrl ? KeyCommand::PreviousTab : KeyCommand::None;
    case Key::PageDown: return p.ctrl && !p.shift ? KeyCommand::NextTab : KeyCommand::None;
    case Key::PageUp: return p.ctrl && !p.shift ? KeyCommand::PreviousTab : KeyCommand::None;
    case Key::F5: return !p.ctrl && !p.shift ? KeyCommand::Refresh : KeyCommand::None;
    case Key::F: return p.ctrl && !p.shift ? KeyCommand::Search : KeyCommand::None;
    case Key::Delete: return !p.ctrl && !p.shift ? KeyCommand::Delete : KeyCommand::None;
    case Key::Enter: return !p.ctrl && !p.shift ? KeyCommand::Open : KeyCommand::None;
    case Key::F10: return p.shift && !p.ctrl ? KeyCommand::PopupMenu : KeyCommand::None;
    // The Menu key needs no modifier check: any combination opens the pop-up menu.
    case Key::Menu: return KeyCommand::PopupMenu;
    case Key::Other: break;
  }
  return KeyCommand::None;
}

int TabAfterKey(const TForm1& form, KeyCommand command) {
  const int count = form.PageControl1.TabCount();
  if (count <= 0) return -1;
  if (command == KeyCommand::NextTab) return (form.PageControl1.ActiveIndex + 1) % count;
  // Adding count before the modulo keeps the result non-negative: with 8 tabs and tab 0 active, (0
  // + 8 - 1) % 8 = 7, the last tab.
  if (command == KeyCommand::PreviousTab) return (form.PageControl1.ActiveIndex + count - 1) % count;
  return -1;
}

FormHandler ViewHandlerFor(const TForm1& form, KeyCommand command) {
  // Refresh is settled before the tab checks, so F5 re-runs the current tab's refresh on every
  // tab, the Install Log included.
  if (command == KeyCommand::Refresh) return &TForm1::PageControl1Change;
  // By the tab, not by the grid's menu: a view that found nothing to show
  // keeps the maps' menu, yet its keys still mean its own commands.
  const int tab = form.PageControl1.ActiveIndex;
  if (tab == kTabInstallLog) return nullptr;  // only its tree's menu
  const bool cache = tab == kTabCache;
  // Every tab that is not Cache, Archives or Install Log counts as a map view: All, List View and
  // each file-type tab.
  const bool maps = !cache && tab != kTabArchives;
  switch (command) {
    case KeyCommand::Delete:
      return maps ? &TForm1::DeleteMap1Click : cache ? &TForm1::DeleteFile1Click : &TForm1::DeleteZip1Click;
    case KeyCommand::Search: return maps ? &TForm1::FindMap1Click : cache ? nullptr : &TForm1::FindZip1Click;
    case KeyCommand::Open: return maps ? nullptr : cache ? &TForm1::EditInfo1Click : &TForm1::ViewZip1Click;
    default: return nullptr;
  }
}
