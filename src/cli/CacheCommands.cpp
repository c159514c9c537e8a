// The cache menu's commands and the Cache File Edit dialog.
#include "cli/Commands.h"

#include "cli/Session.h"
#include "ui/TForm1.h"
#include "ui/TForm4.h"

namespace cli {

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
  if (sub == "edit") {
    NeedArgs(rest, 1, "cache edit NAME [--cache-name X] [--real-name Y]");
    std::string cacheName, realName;
    for (size_t i = 1; i < rest.size(); ++i) {
      if ((rest[i] == "--cache-name" || rest[i] == "--real-name") && i + 1 < rest.size()) {
        (rest[i] == "--cache-name" ? cacheName : realName) = rest[i + 1];
        ++i;
      } else {
        throw UsageError("cache edit takes --cache-name X and --real-name Y, not " + rest[i]);
      }
    }
    s.SelectRow(rest[0], "cache entry");
    s.Dialogs().OnShow["Form4"] = [&](FormBase&) {
      TForm4& edit = *form.Form4;
      if (!cacheName.empty()) edit.Edit1 = cacheName;
      if (!realName.empty()) edit.Edit2 = realName;
      edit.Button1Click();
    };
    form.Run(&TForm1::EditInfo1Click);
    s.PrintStatus();
    return s.Outcome();
  }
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

}  // namespace cli
