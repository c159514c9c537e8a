// The map menu's commands.
#include "cli/Commands.h"

#include <iostream>

#include "cli/Session.h"
#include "log/Receipts.h"
#include "platform/Text.h"
#include "ui/TForm1.h"

namespace cli {

// Several maps are selected together, as Ctrl-clicks select them: one
// question for them all.
int DeleteMap(Session& s, const Args& args, const Switches&) {
  // Each name is selected in turn to learn its row. The cursor is then put on the first row and
  // all the rows are selected together, so the handler sees one multi-selection.
  s.ShowTab(kTabAll);
  std::vector<int> rows;
  for (const auto& name : args) {
    s.SelectListedMap(name);
    rows.push_back(s.Form().StringGrid1.Row);
  }
  // The cursor is left on the last named map by the loop, so it is moved back to the first.
  s.Form().StringGrid1.Row = rows.front();
  s.Form().StringGrid1.Select(rows);
  return RunHandler(s, &TForm1::DeleteMap1Click);
}

int Uninstall(Session& s, const Args& args, const Switches&) {
  s.SelectMap(args[0]);
  return RunHandler(s, &TForm1::UninstallMap1Click);
}

// The first top-level node of the install log tree with that archive's
// name (any case), as a click selects it.
int UninstallArchive(Session& s, const Args& args, const Switches&) {
  // Only the first matching node is selected. Its index in Items is what TreeView1.Selected holds.
  s.ShowTab(kTabInstallLog);
  const auto& nodes = s.Form().TreeView1.Items;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (text::SameText(std::string(nodes[i].Text), args[0])) {
      s.Form().TreeView1.Selected = {static_cast<int>(i)};
      return RunHandler(s, &TForm1::UninstallArchive1Click);
    }
  }
  throw UsageError("no archive named " + args[0] + " in the install log");
}

// Lists the install log's store, one TAB line per kept file: size, target, archive and kept name,
// with "-" for an empty target or archive. It then prints the totals and always exits 0.
int ReceiptsStore(Session& s, const Args&, const Switches&) {
  TForm1& form = s.Form();
  int64_t total = 0;
  int missing = 0;
  const std::vector<receipts::StoreItem> items = receipts::ListStore(form.InstallLogPath(), form.GameEnv.GameRoot);
  for (const receipts::StoreItem& item : items) {
    // Sizes are summed in 64 bits, so a store past 2 GB still totals correctly.
    total += item.size;
    std::cout << item.size << "\t" << (item.target.empty() ? "-" : item.target) << "\t"
              << (item.archive.empty() ? "-" : item.archive) << "\t" << item.keptName;
    if (item.archive.empty()) {
      std::cout << "\t(kept for no install)";
    } else if (item.targetMissing) {
      std::cout << "\t(the game's file is gone)";
      ++missing;
    }
    std::cout << "\n";
  }
  std::cout << items.size() << (items.size() == 1 ? " file, " : " files, ") << total << " bytes in "
            << receipts::StoreOf(form.InstallLogPath()) << "\n";
  if (missing > 0)
    std::cout << missing << (missing == 1 ? " kept file stands" : " kept files stand")
              << " for a game file deleted since: an uninstall asks before it puts one back.\n";
  return 0;
}

int Rename(Session& s, const Args& args, const Switches& switches) {
  const char* usage = "rename MAP... | rename --all [TYPE]";
  // With --all, at most one TYPE is taken and Auto Rename runs once on the whole tab. Otherwise
  // each named map is renamed on its own, and the highest exit status is returned.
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
  // The new name is queued before the handler runs, so the handler's input box takes it instead of
  // asking.
  s.Dialogs().Inputs.push_back(args[1]);
  return RunHandler(s, &TForm1::ManuallyRenameMap1Click);
}

int SaveList(Session& s, const Args& args, const Switches&) {
  int tab = kTabAll;
  if (args.size() > 1) {
    const std::string view = args[1];
    // View names match in any case. Anything else is taken as a game type, and TypeTab throws a
    // usage error for an unknown one.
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
  // The file is queued for the save dialog, which adds the default extension when the name has
  // none.
  s.Dialogs().Files.push_back(args[0]);
  return RunHandler(s, &TForm1::SaveList1Click);
}

// Searches the All tab.
int FindMap(Session& s, const Args& a, const Switches&) { return Find(s, a, kTabAll, &TForm1::FindMap1Click); }

}  // namespace cli
