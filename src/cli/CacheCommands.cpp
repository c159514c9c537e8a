// The cache menu's commands and the Cache File Edit dialog.
#include "cli/Commands.h"

#include "cli/Session.h"
#include "ui/TForm1.h"
#include "ui/TForm4.h"

namespace cli {

// Takes the first argument as the subcommand. The switches are checked against it before any tab
// is shown, so a misplaced --all, --cache-name or --real-name is a usage error that touches
// nothing.
int CacheCommand(Session& s, const Args& args, const Switches& switches) {
  NeedArgs(args, 1, "cache convert|delete|remove-converted|remove-partial|edit ...");
  const std::string sub = args[0];
  const Args rest(args.begin() + 1, args.end());
  const bool all = Has(switches, "all");
  const bool names = Has(switches, "cache-name") || Has(switches, "real-name");
  if (names && sub != "edit") throw UsageError("--cache-name and --real-name go with cache edit only");
  if (all && sub != "convert" && sub != "delete") throw UsageError("--all goes with cache convert and delete only");
  // Shared by convert and delete. With --all no names are allowed and the menu's whole-view
  // handler runs once. Without it, at least one name is needed, and the single-item handler runs
  // for each name in turn.
  auto perItem = [&](void (TForm1::*one)(), void (TForm1::*every)()) {
    const std::string usage = "cache " + sub + " NAME... | --all";
    NeedArgs(rest, all ? 0 : 1, usage.c_str(), all ? 0 : kAnyNumber);
    s.ShowTab(kTabCache);
    if (all) return RunHandler(s, every);
    // The tab is shown again for every name, so each name is looked up in a fresh listing rather
    // than in the rows the previous item's handler left behind.
    auto select = [&](const std::string& name) {
      s.ShowTab(kTabCache);
      s.SelectRow(name, "cache entry");
    };
    return RunOnEach(s, rest, select, one);
  };
  if (sub == "convert") return perItem(&TForm1::ConvertFile1Click, &TForm1::ConvertallFiles1Click);
  if (sub == "delete") return perItem(&TForm1::DeleteFile1Click, &TForm1::DeleteallFiles1Click);
  if (sub == "edit") {
    NeedArgs(rest, 1, "cache edit NAME [--cache-name X] [--real-name Y]", 1);
    // A switch that is absent and one given an empty value both read as empty. An empty value
    // leaves the dialog's field as the selected entry filled it.
    const auto value = [&](const char* name) { return Has(switches, name) ? switches.at(name) : std::string(); };
    const std::string cacheName = value("cache-name"), realName = value("real-name");
    s.ShowTab(kTabCache);
    TForm1& form = s.Form();
    s.SelectRow(rest[0], "cache entry");
    // The dialog gets no user: when it opens, the given values go into its fields and its OK
    // button is pressed from inside the show hook, all within EditInfo1Click.
    s.Dialogs().OnShow["Form4"] = [&](FormBase&) {
      TForm4& edit = *form.Form4;
      if (!cacheName.empty()) edit.Edit1 = cacheName;
      if (!realName.empty()) edit.Edit2 = realName;
      edit.Button1Click();
    };
    return RunHandler(s, &TForm1::EditInfo1Click);
  }
  // The two clean-ups act on the whole Cache folder, so they take no names. Any other word is an
  // unknown subcommand.
  void (TForm1::*handler)() = sub == "remove-converted" ? &TForm1::RemoveFilesAlreadyConverted1Click
                              : sub == "remove-partial" ? &TForm1::RemovePartialDownloads1Click
                                                        : nullptr;
  if (!handler) throw UsageError("unknown cache command " + sub);
  NeedArgs(rest, 0, ("cache " + sub).c_str(), 0);
  s.ShowTab(kTabCache);
  return RunHandler(s, handler);
}

}  // namespace cli
