// The map menu's commands.
#include "cli/Commands.h"

#include "cli/Session.h"
#include "platform/Text.h"
#include "ui/TForm1.h"

namespace cli {
namespace {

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

}  // namespace

// Several maps are selected together, as Ctrl-clicks select them: one
// question for them all.
int DeleteMap(Session& s, const Args& args) {
  NeedArgs(args, 1, "delete-map MAP...");
  s.ShowTab(kTabAll);
  std::vector<int> rows;
  for (const auto& name : args) {
    s.SelectRow(name, "map");
    rows.push_back(s.Form().StringGrid1.Row);
  }
  s.Form().StringGrid1.Row = rows.front();
  s.Form().StringGrid1.Select(rows);
  s.Form().Run(&TForm1::DeleteMap1Click);
  s.PrintStatus();
  return s.Outcome();
}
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
    if (text::SameText(view, "all"))
      tab = kTabAll;
    else if (text::SameText(view, "list"))
      tab = kTabListView;
    else if (text::SameText(view, "cache"))
      tab = kTabCache;
    else if (text::SameText(view, "archives"))
      tab = kTabArchives;
    else
      tab = s.TypeTab(view);
  }
  s.ShowTab(tab);
  s.Dialogs().Files.push_back(args[0]);
  s.Form().Run(&TForm1::SaveList1Click);
  s.PrintStatus();
  return s.Outcome();
}

int FindMap(Session& s, const Args& a) { return Find(s, a, kTabAll, &TForm1::FindMap1Click); }

}  // namespace cli
