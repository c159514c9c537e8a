/*
 * Holds the menu tables the windows build their menus from: the main menu's four drop-downs and
 * the four grid and tree pop-up menus, each item a caption with its access-key marker and the
 * TForm1 member it runs. Each table is a function-local static, built on its first call and
 * returned by reference, so every caller sees the same vectors for the rest of the run. The
 * handlers are plain member pointers and need a TForm1 to run on. Several pop-up items name the
 * same handlers that ViewHandlerFor picks for Del, Ctrl+F and Enter on the matching tab.
 */
#include "ui/Menus.h"

#include "ui/TForm1.h"

namespace {
// One shared separator entry: the "-" caption marks it, and its null handler means it runs
// nothing.
const MenuItem kSeparator{"-", nullptr};
}

// The four drop-downs in bar order; only the Map Details item sets a check state, the others keep
// the null default for checked.
const std::vector<MenuDef>& MainMenu() {
  static const std::vector<MenuDef> menu = {
      {"&File",
       {{"&Open List View File", &TForm1::OpenList1Click},
        {"&Save Current List", &TForm1::SaveList1Click},
        kSeparator,
        {"&Exit", &TForm1::Exit1Click}}},
      {"&Options",
       {{"&Maps Folder", &TForm1::MapsFolder1Click},
        {"&Cache Folder", &TForm1::CacheFolder1Click},
        {"&Archives Folder", &TForm1::ZipedMapsFoder1Click},
        {"&Game Folder...", &TForm1::GameFolder1Click},
        {"&File Types", &TForm1::FileTypes1Click},
        kSeparator,
        {"&Program Settings", &TForm1::ProgramSettings1Click}}},
      {"&View",
       {{"&Map Details", &TForm1::MapDetails1Click, &TForm1::MapDetailsVisible},
        {"&Check Maps", &TForm1::CheckMaps1Click}}},
      {"&Help", {{"&About", &TForm1::About1Click}, {"&Help", &TForm1::Help2Click}}},
  };
  return menu;
}

// The map views' menu; Find Map and Delete Map are the handlers the Ctrl+F and Del keys also run
// on those tabs.
const std::vector<MenuItem>& PopupMenu1() {
  static const std::vector<MenuItem> items = {
      {"Auto &Rename Maps", &TForm1::RenameMaps1Click},
      {"Auto Rename M&ap", &TForm1::RenameMap1Click},
      {"Manua&lly Rename Map", &TForm1::ManuallyRenameMap1Click},
      kSeparator,
      {"&Find Map", &TForm1::FindMap1Click},
      {"&Uninstall Map", &TForm1::UninstallMap1Click},
      {"&Delete Map", &TForm1::DeleteMap1Click},
      kSeparator,
      {"Reload &Maps", &TForm1::ReloadMaps1Click},
      {"&Clear List View", &TForm1::ClearListView1Click},
      kSeparator,
      {"Make Redirec&t Files...", &TForm1::MakeRedirectFiles1Click},
      {"&Export to Server Rotation...", &TForm1::ExportToServerRotation1Click},
      {"&Import from Server Rotation", &TForm1::ImportFromServerRotation1Click},
      kSeparator,
      {"&Open Containing Folder", &TForm1::OpenContainingFolder1Click},
  };
  return items;
}

// The Cache tab's menu; Delete File and Edit Info are also what Del and Enter run there, while
// Ctrl+F has no cache handler.
const std::vector<MenuItem>& PopupMenu2() {
  static const std::vector<MenuItem> items = {
      {"&Convert File", &TForm1::ConvertFile1Click},
      {"Convert all File&s", &TForm1::ConvertallFiles1Click},
      kSeparator,
      {"&Delete File", &TForm1::DeleteFile1Click},
      {"Delete all &Files", &TForm1::DeleteallFiles1Click},
      kSeparator,
      {"&Edit Info", &TForm1::EditInfo1Click},
      {"&Reload Files", &TForm1::ReloadFiles2Click},
      {"Remove Files &Already Converted", &TForm1::RemoveFilesAlreadyConverted1Click},
      {"Remove &Partial Downloads", &TForm1::RemovePartialDownloads1Click},
      kSeparator,
      {"&Open Containing Folder", &TForm1::OpenContainingFolder1Click},
  };
  return items;
}

// The Archives tab's menu; Delete Archive, View Archive and Find Archive are also reached by Del,
// Enter and Ctrl+F.
const std::vector<MenuItem>& PopupMenu3() {
  static const std::vector<MenuItem> items = {
      {"&Install Archive", &TForm1::InstallZip1Click},
      {"Install &all Archives", &TForm1::InstallallZips1Click},
      {"&Preview Install", &TForm1::PreviewInstall1Click},
      kSeparator,
      {"&Delete Archive", &TForm1::DeleteZip1Click},
      {"Delete all A&rchives", &TForm1::DeleteallZips1Click},
      kSeparator,
      {"&Stop Installing", &TForm1::StopInstalling1Click},
      {"&View Archive", &TForm1::ViewZip1Click},
      {"&Find Archive", &TForm1::FindZip1Click},
      kSeparator,
      {"&Open Containing Folder", &TForm1::OpenContainingFolder1Click},
  };
  return items;
}

// The Install Log tree's menu; it has no delete item, matching the keys, which run no view command
// on that tab.
const std::vector<MenuItem>& PopupMenu4() {
  static const std::vector<MenuItem> items = {
      {"&Collapse all", &TForm1::Collapseall1Click},
      {"&Expand all", &TForm1::Expandall1Click},
      {"&Sort", &TForm1::Sort1Click},
      kSeparator,
      {"&Uninstall Archive", &TForm1::UninstallArchive1Click},
      {"&Open Containing Folder", &TForm1::OpenContainingFolder1Click},
  };
  return items;
}
