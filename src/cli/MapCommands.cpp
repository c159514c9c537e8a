// The map menu's commands.
#include "cli/Commands.h"

#include "cli/Session.h"
#include "platform/Text.h"
#include "ui/TForm1.h"

namespace cli {

// Several maps are selected together, as Ctrl-clicks select them: one
// question for them all.
int DeleteMap(Session& s, const Args& args, const Switches&) {
  s.ShowTab(kTabAll);
  std::vector<int> rows;
  for (const auto& name : args) {
    s.SelectListedMap(name);
    rows.push_back(s.Form().StringGrid1.Row);
  }
  s.Form().StringGrid1.Row = rows.front();
  s.Form().StringGrid1.Select(rows);
  return RunHandler(s, &TForm1::DeleteMap1Click);
}

int Uninstall(Session& s, const Args& args, const Switches&) {
  s.SelectMap(args[0]);
  return RunHandler(s, &TForm1::UninstallMap1Click);
}

int Rename(Session& s, const Args& args, const Switches& switches) {
  const char* usage = "rename MAP... | rename --all [TYPE]";
  if (Has(switches, "all")) {
    NeedArgs(args, 0, usage, 1);
    s.ShowTab(args.empty() ? kTabAll : s.TypeTab(args[0]));
    return RunHandler(s, &TForm1::RenameMaps1Click);
  }
  NeedArgs(args, 1, usage);
  return RunOnEach(
      s, args, [&](const std::string& name) { s.SelectMap(name); }, &TForm1::RenameMap1Click);
}

int RenameTo(Session& s, const Args& args, const Switches&) {
  s.SelectMap(args[0]);
  s.Dialogs().Inputs.push_back(args[1]);
  return RunHandler(s, &TForm1::ManuallyRenameMap1Click);
}

int SaveList(Session& s, const Args& args, const Switches&) {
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
  return RunHandler(s, &TForm1::SaveList1Click);
}

int FindMap(Session& s, const Args& a, const Switches&) { return Find(s, a, kTabAll, &TForm1::FindMap1Click); }

}  // namespace cli
