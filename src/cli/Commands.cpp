#include "cli/Commands.h"

#include <iostream>

#include "cli/Session.h"
#include "demo/DemoGame.h"
#include "lists/GridHelpers.h"
#include "platform/Text.h"
#include "platform/zip/ZipBuilder.h"
#include "settings/ShippedSettings.h"
#include "ui/TForm1.h"

namespace cli {
namespace {

void NeedArgs(const Args& args, size_t least, const char* usage) {
  if (args.size() < least) throw UsageError(std::string("usage: ") + usage);
}

bool HasFlag(const Args& args, const std::string& flag) {
  for (const auto& a : args)
    if (a == flag) return true;
  return false;
}

// --- views

int MapsView(Session& s, const Args& args) {
  s.ShowTab(args.empty() ? kTabAll : s.TypeTab(args[0]));
  s.PrintGrid();
  s.PrintStatus();
  return 0;
}

int ListView(Session& s, const Args& args) {
  NeedArgs(args, 1, "list FILE.mps");
  s.Dialogs().Files.push_back(args[0]);
  s.Form().Run(&TForm1::OpenList1Click);
  s.PrintGrid();
  s.PrintStatus();
  return s.Form().StatusBar1.Panels[1] == "File not Found." ? 1 : s.Outcome();
}

int ArchivesView(Session& s, const Args& args) {
  if (HasFlag(args, "--no-validate")) s.Form().Settings.ValidateArchives = false;
  s.ShowTab(kTabArchives);
  s.PrintGrid();
  s.PrintStatus();
  return 0;
}

int CacheView(Session& s, const Args&) {
  s.ShowTab(kTabCache);
  s.PrintGrid();
  s.PrintStatus();
  return s.Form().StatusBar1.Panels[0] == "Cache.ini not Found." ? 1 : 0;
}

void PrintTree(const std::vector<TreeNode>& nodes, int depth) {
  for (const auto& n : nodes) {
    std::cout << std::string(static_cast<size_t>(depth), '\t') << n.Text << "\n";
    PrintTree(n.Children, depth + 1);
  }
}

int LogView(Session& s, const Args&) {
  s.ShowTab(kTabInstallLog);
  PrintTree(s.Form().TreeView1.Items, 0);
  s.PrintStatus();
  return s.Outcome();
}

int TestArchive(Session&, const Args& args) {
  NeedArgs(args, 1, "test-archive FILE...");
  int rc = 0;
  for (const auto& path : args) {
    zip::ZipBuilder zip;
    zip.OnMessage = [](int, const std::string& text) { std::cerr << text << "\n"; };
    int result = zip.IsZipSFX(path);
    std::cout << result << "\t" << path << "\n";
    if (result != 1) rc = 1;
  }
  return rc;
}

// --- maps

// Lists the view (All unless told) and selects the map's row.
void SelectMap(Session& s, const std::string& name, int tab = kTabAll) {
  s.ShowTab(tab);
  s.SelectRow(name, "map");
}

int RunOnMap(Session& s, const Args& args, const char* usage, void (TForm1::*handler)()) {
  NeedArgs(args, 1, usage);
  SelectMap(s, args[0]);
  s.Form().Run(handler);
  s.WaitForWorkers();
  s.PrintStatus();
  return s.Outcome();
}

int DeleteMap(Session& s, const Args& a) { return RunOnMap(s, a, "delete-map MAP", &TForm1::DeleteMap1Click); }
int Uninstall(Session& s, const Args& a) { return RunOnMap(s, a, "uninstall MAP", &TForm1::UninstallMap1Click); }

int Rename(Session& s, const Args& args) {
  NeedArgs(args, 1, "rename MAP... | rename --all [TYPE]");
  if (args[0] == "--all") {
    s.ShowTab(args.size() > 1 ? s.TypeTab(args[1]) : kTabAll);
    s.Form().Run(&TForm1::RenameMaps1Click);
    s.WaitForWorkers();
    s.PrintStatus();
    return s.Outcome();
  }
  int rc = 0;
  for (const auto& name : args) {
    SelectMap(s, name);
    s.Form().Run(&TForm1::RenameMap1Click);
    s.WaitForWorkers();
    s.PrintStatus();
    rc = std::max(rc, s.Outcome());
  }
  return rc;
}

int RenameTo(Session& s, const Args& args) {
  NeedArgs(args, 2, "rename-to MAP NEWNAME");
  SelectMap(s, args[0]);
  s.Dialogs().Inputs.push_back(args[1]);
  s.Form().Run(&TForm1::ManuallyRenameMap1Click);
  s.PrintStatus();
  return s.Outcome();
}

int SaveList(Session& s, const Args& args) {
  NeedArgs(args, 1, "save-list FILE.mps [VIEW]");
  int tab = kTabAll;
  if (args.size() > 1) {
    const std::string view = args[1];
    if (text::SameText(view, "all")) tab = kTabAll;
    else if (text::SameText(view, "list")) tab = kTabListView;
    else if (text::SameText(view, "cache")) tab = kTabCache;
    else if (text::SameText(view, "archives")) tab = kTabArchives;
    else tab = s.TypeTab(view);
  }
  s.ShowTab(tab);
  s.Dialogs().Files.push_back(args[0]);
  s.Form().Run(&TForm1::SaveList1Click);
  s.PrintStatus();
  return s.Outcome();
}

// --- archives

// Lists the archive folder (without validation, so every archive can be
// named) and selects the archive's row. A path names its folder too.
void SelectArchive(Session& s, const std::string& arg) {
  std::string name = arg;
  if (arg.find('/') != std::string::npos) {
    s.Form().Settings.ZipFolder = text::ExtractFilePath(arg);
    name = text::ExtractFileName(arg);
  }
  bool validate = s.Form().Settings.ValidateArchives;
  s.Form().Settings.ValidateArchives = false;
  s.ShowTab(kTabArchives);
  s.Form().Settings.ValidateArchives = validate;
  s.SelectRow(name, "archive");
}

int Install(Session& s, const Args& args) {
  NeedArgs(args, 1, "install ARCHIVE... | install --all");
  if (args[0] == "--all") {
    s.ShowTab(kTabArchives);
    s.Form().Run(&TForm1::InstallallZips1Click);
    s.WaitForWorkers();
    s.PrintStatus();
    return s.Outcome();
  }
  int rc = 0;
  for (const auto& a : args) {
    SelectArchive(s, a);
    s.Form().Run(&TForm1::InstallZip1Click);
    s.WaitForWorkers();
    s.PrintStatus();
    rc = std::max(rc, s.Outcome());
  }
  return rc;
}

int DeleteArchive(Session& s, const Args& args) {
  NeedArgs(args, 1, "delete-archive ARCHIVE... | delete-archive --all");
  if (args[0] == "--all") {
    s.ShowTab(kTabArchives);
    s.Form().Run(&TForm1::DeleteallZips1Click);
    s.PrintStatus();
    return s.Outcome();
  }
  int rc = 0;
  for (const auto& a : args) {
    SelectArchive(s, a);
    s.Form().Run(&TForm1::DeleteZip1Click);
    s.PrintStatus();
    rc = std::max(rc, s.Outcome());
  }
  return rc;
}

// --- cache

int CacheCommand(Session& s, const Args& args) {
  NeedArgs(args, 1, "cache convert|delete|remove-converted|remove-partial|edit ...");
  const std::string sub = args[0];
  const Args rest(args.begin() + 1, args.end());
  s.ShowTab(kTabCache);
  TForm1& form = s.Form();
  auto perItem = [&](void (TForm1::*one)(), void (TForm1::*all)()) {
    NeedArgs(rest, 1, ("cache " + sub + " NAME... | --all").c_str());
    if (rest[0] == "--all") {
      form.Run(all);
      s.PrintStatus();
      return s.Outcome();
    }
    int rc = 0;
    for (const auto& name : rest) {
      s.ShowTab(kTabCache);
      s.SelectRow(name, "cache entry");
      form.Run(one);
      s.PrintStatus();
      rc = std::max(rc, s.Outcome());
    }
    return rc;
  };
  if (sub == "convert") return perItem(&TForm1::ConvertFile1Click, &TForm1::ConvertallFiles1Click);
  if (sub == "delete") return perItem(&TForm1::DeleteFile1Click, &TForm1::DeleteallFiles1Click);
  if (sub == "remove-converted") {
    form.Run(&TForm1::RemoveFilesAlreadyConverted1Click);
  } else if (sub == "remove-partial") {
    form.Run(&TForm1::RemovePartialDownloads1Click);
  } else {
    throw UsageError("unknown cache command " + sub);
  }
  s.PrintStatus();
  return s.Outcome();
}

// --- settings

int Locate(Session& s, const Args&) {
  TForm1& form = s.Form();
  std::cout << "GameRoot\t" << form.GameEnv.GameRoot << "\nMapsFolder\t" << form.GameEnv.MapsFolder
            << "\nCacheFolder\t" << form.GameEnv.CacheFolder << "\nZipFolder\t" << form.Settings.ZipFolder
            << "\n";
  return form.GameEnv.GameRoot.empty() ? 1 : 0;
}

int MakeDemo(Session&, const Args& args) {
  NeedArgs(args, 1, "make-demo DIR");
  demo::DemoLayout l = demo::MakeDemoGame(args[0], ShippedSettingsIni());
  std::cout << "Demo game written to " << l.root << "\n"
            << "Try: corvane-cli --home " << l.home << " --wine-prefix " << l.winePrefix << " maps\n";
  return 0;
}

}  // namespace

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"maps", "[TYPE]", "List the maps of the All tab, or of a game-type tab.", MapsView},
      {"list", "FILE.mps", "Open a map list file on the List View tab and list it.", ListView},
      {"archives", "[--no-validate]", "List the archive folder (tested unless --no-validate).", ArchivesView},
      {"cache", "convert|delete NAME...|--all; remove-converted; remove-partial; edit NAME [--cache-name X] [--real-name Y]",
       "Without arguments: list the Cache view. Otherwise the Cache menu's commands.",
       [](Session& s, const Args& a) { return a.empty() ? CacheView(s, a) : CacheCommand(s, a); }},
      {"log", "", "Show the install log as a tree (archives, each file indented by a TAB).", LogView},
      {"test-archive", "FILE...", "Print the archive test's result, a TAB and the file name for each file.",
       TestArchive},
      {"delete-map", "MAP", "Delete a map (Delete Map).", DeleteMap},
      {"uninstall", "MAP", "Uninstall a map with the files of its archive (Uninstall Map).", Uninstall},
      {"rename", "MAP... | --all [TYPE]", "Rename maps to the standard form of their type (Auto Rename).",
       Rename},
      {"rename-to", "MAP NEWNAME", "Rename a map to a name of your choice (Manually Rename Map).", RenameTo},
      {"save-list", "FILE.mps [VIEW]", "Save a view (all, list, cache, archives or a TYPE) as a map list.",
       SaveList},
      {"install", "ARCHIVE... | --all", "Install archives from the archive folder.", Install},
      {"delete-archive", "ARCHIVE... | --all", "Delete archives from the archive folder.", DeleteArchive},
      {"locate", "", "Show the game folders found and the archive folder.", Locate},
      {"make-demo", "DIR", "Write a small made-up game to try Corvane on.", MakeDemo},
  };
  return commands;
}

}  // namespace cli
