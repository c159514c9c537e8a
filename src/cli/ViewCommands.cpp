// The views: each prints its grid rows, then the two status texts.
#include "cli/Commands.h"

#include <iostream>

#include "cli/Session.h"
#include "formats/ZipBuilder.h"
#include "lists/GridHelpers.h"
#include "ui/TForm1.h"
#include "ui/TForm5.h"

namespace cli {

namespace {

// A view's rows, then its status texts.
int ShowView(Session& s, int tab) {
  s.ShowTab(tab);
  s.PrintGrid();
  s.PrintStatus();
  return s.ViewOutcome();
}

}  // namespace

int MapsView(Session& s, const Args& args, const Switches&) {
  return ShowView(s, args.empty() ? kTabAll : s.TypeTab(args[0]));
}

int ListView(Session& s, const Args& args, const Switches&) {
  // The list is remembered by its full path, as the file dialog gives it.
  s.Dialogs().Files.push_back(FullPath(args[0]));
  s.Form().Run(&TForm1::OpenList1Click);
  s.PrintGrid();
  s.PrintStatus();
  return s.ViewOutcome();
}

int ArchivesView(Session& s, const Args&, const Switches& switches) {
  if (Has(switches, "no-validate")) s.Form().Settings.ValidateArchives = false;
  return ShowView(s, kTabArchives);
}

int CacheView(Session& s, const Args&, const Switches&) { return ShowView(s, kTabCache); }

namespace {

void PrintTree(const std::vector<TreeNode>& nodes, int depth) {
  for (const auto& n : nodes) {
    std::cout << std::string(static_cast<size_t>(depth), '\t') << EscapeCell(std::string(n.Text)) << "\n";
    PrintTree(n.Children, depth + 1);
  }
}

}  // namespace

int LogView(Session& s, const Args&, const Switches&) {
  s.ShowTab(kTabInstallLog);
  PrintTree(s.Form().TreeView1.Items, 0);
  s.PrintStatus();
  return s.ViewOutcome();
}

int TestArchive(Session&, const Args& args, const Switches&) {
  int rc = 0;
  for (const auto& path : args) {
    zip::ZipBuilder zip;
    zip.OnMessage = [](int, const std::string& text) { std::cerr << EscapeText(text) << "\n"; };
    const int result = static_cast<int>(zip.IsZipSFX(path));
    std::cout << result << "\t" << EscapeCell(path) << "\n";
    if (result != 1) rc = 1;
  }
  return rc;
}

// Find Map and Find Archive: the results window's rows on standard output.
int Find(Session& s, const Args& args, int tab, void (TForm1::*handler)()) {
  NeedArgs(args, 1, tab == kTabArchives ? "find-archive TEXT" : "find-map TEXT [TYPE]");
  s.ShowTab(tab == kTabAll && args.size() > 1 ? s.TypeTab(args[1]) : tab);
  s.Dialogs().Inputs.push_back(args[0]);
  s.Dialogs().OnShow["Form5"] = [&](FormBase&) { PrintRows(s.Form().Form5->StringGrid1, 3); };
  s.Form().Run(handler);
  s.PrintStatus();
  return s.Outcome();
}

}  // namespace cli
