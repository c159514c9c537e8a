#pragma once
// The captions of every menu, with their access keys, and the handler each
// item runs. The windows build their menus from these tables.
#include <vector>

class TForm1;

struct MenuItem {
  const char* caption;                    // "-" is a separator
  void (TForm1::*handler)();              // null for a separator
  const bool TForm1::*checked = nullptr;  // a check mark shown from this state
};

struct MenuDef {
  const char* caption;
  std::vector<MenuItem> items;
};

// "&File", "&Options", "&Help".
const std::vector<MenuDef>& MainMenu();
const std::vector<MenuItem>& PopupMenu1();  // maps
const std::vector<MenuItem>& PopupMenu2();  // cache
const std::vector<MenuItem>& PopupMenu3();  // archives
const std::vector<MenuItem>& PopupMenu4();  // install log tree
