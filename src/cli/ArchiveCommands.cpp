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
    if (ended_) std::cerr << installer::CountsText(last_) << "\n";
    ended_ = false;
  }

 private:
  void Show(const InstallProgress& progress) {
    last_ = progress;
    ended_ = progress.ended;
    if (!terminal_) return;
    const std::string line = progress.ended ? std::string() : installer::ProgressText(progress);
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

}  // namespace

int ZipInfo(Session& s, const Args& args) {
  NeedArgs(args, 1, "zip-info ARCHIVE");
  SelectArchive(s, args[0]);
  s.Dialogs().OnShow["Form7"] = [&](FormBase&) { PrintRows(s.Form().Form7->StringGrid1, 4); };
  s.Form().Run(&TForm1::ViewZip1Click);
  s.PrintStatus();
  return s.Outcome();
}

int FindArchive(Session& s, const Args& a) { return Find(s, a, kTabArchives, &TForm1::FindZip1Click); }

int Install(Session& s, const Args& args) {
  NeedArgs(args, 1, "install ARCHIVE... | install --all | install --dry-run ARCHIVE...");
  if (args[0] == "--dry-run") {
    NeedArgs(args, 2, "install --dry-run ARCHIVE...");
    std::vector<std::string> paths;
    for (size_t i = 1; i < args.size(); ++i) paths.push_back(FullPath(args[i]));
    s.Dialogs().OnShow["Form12"] = [&](FormBase&) { std::cout << installer::PreviewTable(s.Form().Form12->Rows); };
    s.Form().LastOutcome.Clear();
    s.Form().Guard([&] { s.Form().PreviewArchives(paths); });
    return s.Outcome();
  }
  InstallReport report(s.Form());
  if (args[0] == "--all") {
    s.ShowTab(kTabArchives);
    s.Form().Run(&TForm1::InstallallZips1Click);
    s.WaitForWorkers();
    s.PrintStatus();
    report.PrintCounts();
    return s.Outcome();
  }
  int rc = 0;
  for (const auto& a : args) {
    SelectArchive(s, a);
    s.Form().Run(&TForm1::InstallZip1Click);
    s.WaitForWorkers();
    s.PrintStatus();
    report.PrintCounts();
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

}  // namespace cli
