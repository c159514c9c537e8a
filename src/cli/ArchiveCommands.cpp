// The archive menu's commands and the archive contents window.
#include "cli/Commands.h"

#include <unistd.h>

#include <iostream>

#include "cli/Session.h"
#include "install/InstallPreview.h"
#include "install/InstallProgress.h"
#include "platform/Text.h"
#include "ui/TForm1.h"
#include "ui/TForm12.h"
#include "ui/TForm7.h"

namespace cli {
namespace {

// Lists the archive folder (without validation, so every archive can be
// named) and selects the archive's row. A path names its folder too. Every
// command on named archives finds them through this; returns the path the
// menu item then works on.
std::string SelectArchive(Session& s, const std::string& arg) {
  std::string name = arg;
  if (arg.find('/') != std::string::npos) {
    s.Form().Settings.ZipFolder = text::ExtractFilePath(FullPath(arg));
    name = text::ExtractFileName(arg);
  }
  bool validate = s.Form().Settings.ValidateArchives;
  s.Form().Settings.ValidateArchives = false;
  s.ShowTab(kTabArchives);
  s.Form().Settings.ValidateArchives = validate;
  s.SelectRow(name, "archive");
  return s.Form().ArchiveFolderPath() + s.Form().SelectedName();
}

// What an install of the same arguments would do: the archives found as
// the install finds them, nothing written.
int PreviewInstall(Session& s, const Args& args, bool all) {
  std::vector<std::string> paths;
  if (all) {
    s.ShowTab(kTabArchives);
    for (const std::string& name : s.ListedNames()) paths.push_back(s.Form().ArchiveFolderPath() + name);
  } else {
    for (const std::string& a : args) paths.push_back(SelectArchive(s, a));
  }
  s.Dialogs().OnShow["Form12"] = [&](FormBase&) {
    std::vector<installer::PreviewRow> rows = s.Form().Form12->Rows;
    for (installer::PreviewRow& r : rows)
      for (std::string* field : {&r.archive, &r.entry, &r.folder, &r.action}) *field = EscapeCell(*field);
    std::cout << installer::PreviewTable(rows);
  };
  s.Form().LastOutcome.Clear();
  s.Form().Guard([&] { s.Form().PreviewArchives(paths); });
  for (const auto& problem : s.Form().LastOutcome.Problems) std::cerr << EscapeText(problem.reason) << "\n";
  return s.Outcome();
}

// An install run on standard error: on a terminal a line redrawn in place
// as the run goes; its counts at the end in any case, as plain lines.
class InstallReport {
 public:
  explicit InstallReport(TForm1& form) : form_(form), terminal_(isatty(STDERR_FILENO) == 1) {
    form_.OnInstallProgress = [this](const InstallProgress& progress) { Show(progress); };
  }
  ~InstallReport() { form_.OnInstallProgress = nullptr; }
  InstallReport(const InstallReport&) = delete;
  InstallReport& operator=(const InstallReport&) = delete;

  // After the status texts: what the run did with the files.
  void PrintCounts() {
    if (ended_) std::cerr << EscapeText(installer::CountsText(last_)) << "\n";
    ended_ = false;
  }

 private:
  void Show(const InstallProgress& progress) {
    last_ = progress;
    ended_ = progress.ended;
    if (!terminal_) return;
    const std::string line = progress.ended ? std::string() : EscapeCell(installer::ProgressText(progress));
    // Blanks over what a longer line before left.
    const size_t blanks = shown_ > line.size() ? shown_ - line.size() : 0;
    std::cerr << '\r' << line << std::string(blanks, ' ');
    if (progress.ended) std::cerr << '\r';
    std::cerr << std::flush;
    shown_ = line.size();
  }

  TForm1& form_;
  const bool terminal_;
  InstallProgress last_;
  bool ended_ = false;
  size_t shown_ = 0;
};

// Install all Archives and Delete all Archives: on the whole view, only
// without names.
int RunOnAllArchives(Session& s, const Args& args, void (TForm1::*handler)(), const char* usage) {
  NeedArgs(args, 0, usage, 0);
  s.ShowTab(kTabArchives);
  return RunHandler(s, handler);
}

}  // namespace

int ZipInfo(Session& s, const Args& args, const Switches&) {
  SelectArchive(s, args[0]);
  s.Dialogs().OnShow["Form7"] = [&](FormBase&) { PrintRows(s.Form().Form7->StringGrid1, 4); };
  s.Form().Run(&TForm1::ViewZip1Click);
  s.PrintStatus();
  return s.Outcome();
}

int FindArchive(Session& s, const Args& a, const Switches&) { return Find(s, a, kTabArchives, &TForm1::FindZip1Click); }

int Install(Session& s, const Args& args, const Switches& switches) {
  const char* usage = "install ARCHIVE... | install --all | install --dry-run ARCHIVE...|--all";
  const bool all = Has(switches, "all");
  NeedArgs(args, all ? 0 : 1, usage, all ? 0 : kAnyNumber);
  if (Has(switches, "dry-run")) return PreviewInstall(s, args, all);
  InstallReport report(s.Form());
  if (all) {
    const int rc = RunOnAllArchives(s, args, &TForm1::InstallallZips1Click, usage);
    report.PrintCounts();
    return rc;
  }
  return RunOnEach(
      s, args, [&](const std::string& a) { SelectArchive(s, a); }, &TForm1::InstallZip1Click,
      [&] { report.PrintCounts(); });
}

int DeleteArchive(Session& s, const Args& args, const Switches& switches) {
  const char* usage = "delete-archive ARCHIVE... | delete-archive --all";
  if (Has(switches, "all")) return RunOnAllArchives(s, args, &TForm1::DeleteallZips1Click, usage);
  NeedArgs(args, 1, usage);
  return RunOnEach(
      s, args, [&](const std::string& a) { SelectArchive(s, a); }, &TForm1::DeleteZip1Click);
}

}  // namespace cli
