// Compressed copies for a server's download redirect, and back.
#include <sys/stat.h>

#include <iostream>

#include "cli/Commands.h"
#include "cli/Session.h"
#include "deps/RedirectFolder.h"
#include "deps/RetailPackages.h"
#include "formats/redirect/RedirectFile.h"
#include "ui/TForm1.h"

namespace cli {
namespace {

void NeedFolder(const std::string& folder) {
  struct stat st {};
  // Raised before anything is written, so a bad --to leaves no partial output.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw UsageError(folder + " is not a folder");
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // The trailing slash is kept: "maps/DM-X.ut2" gives "maps/". A bare name gives "." for the
  // working folder.
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Each game's redirect takes its own format.
redirect::Kind KindOfGame(Session& s) {
  // A --game given on the command line wins over the stored setting. Game 0 takes Uz, and any
  // other value takes Uz2.
  const int game = s.Opts().game ? *s.Opts().game : s.Form().Settings.Game;
  return game == 0 ? redirect::Kind::Uz : redirect::Kind::Uz2;
}

}  // namespace

// Writes each file's copy beside it or into --to. Written paths go to standard output and errors
// to standard error. Every file is tried, and the status is 1 if any failed.
int Compress(Session& s, const Args& args, const Switches& switches) {
  const std::string target = Has(switches, "to") ? switches.at("to") : std::string();
  if (!target.empty()) NeedFolder(target);
  const redirect::Kind kind = KindOfGame(s);
  int rc = 0;
  for (const std::string& file : args) {
    std::string written, error;
    if (redirect::CompressFile(file, target.empty() ? FolderOf(file) : target, kind, written, error)) {
      std::cout << EscapeCell(written) << '\n';
    } else {
      std::cerr << EscapeText(error) << '\n';
      rc = 1;
    }
  }
  return rc;
}

// Takes no game from the session and compresses to no particular kind. Otherwise it behaves as
// Compress does.
int Decompress(Session&, const Args& args, const Switches& switches) {
  const std::string target = Has(switches, "to") ? switches.at("to") : std::string();
  if (!target.empty()) NeedFolder(target);
  int rc = 0;
  for (const std::string& file : args) {
    std::string written, error;
    if (redirect::DecompressFile(file, target.empty() ? FolderOf(file) : target, written, error)) {
      std::cout << EscapeCell(written) << '\n';
    } else {
      std::cerr << EscapeText(error) << '\n';
      rc = 1;
    }
  }
  return rc;
}

int Redirect(Session& s, const Args& args, const Switches& switches) {
  const std::string target = Has(switches, "to") ? switches.at("to") : std::string();
  // --to is required and checked before any map is looked up.
  if (target.empty()) throw UsageError("a redirect needs --to DIR; usage: redirect MAP... --to DIR");
  NeedFolder(target);
  TForm1& form = s.Form();
  deps::RedirectJob job;
  for (const std::string& map : args) {
    // A bare name is a map of the Maps folder; anything else a file's path.
    job.maps.push_back(map.find('/') == std::string::npos ? form.MapsFolderPath() + map : map);
  }
  job.folder = target;
  job.game = form.DependencyFolders();
  job.retail = deps::RetailPackages(form.Settings.Game, form.SettingsPath());
  const deps::RedirectSummary done = deps::MakeRedirectFiles(job);
  // The folder gets a trailing slash, so "/srv/r" joins "/srv/r/" with the name and suffix of an
  // up-to-date copy.
  const std::string folder = target.back() == '/' ? target : target + "/";
  const char* suffix = redirect::Suffix(KindOfGame(s));
  for (const std::string& written : done.written) std::cout << EscapeCell(written) << '\n';
  for (const std::string& name : done.unchanged) std::cout << EscapeCell(folder + name + suffix) << "\tup to date\n";
  for (const std::string& name : done.retail) std::cout << EscapeCell(name) << "\tretail\n";
  for (const std::string& name : done.missing) std::cout << EscapeCell(name) << "\tmissing\n";
  for (const std::string& error : done.failed) std::cerr << EscapeText(error) << '\n';
  std::cerr << deps::RedirectCounts(done) << '\n';
  // Retail and missing packages are listed but do not fail the command; only failed writes give
  // status 1.
  return done.failed.empty() ? 0 : 1;
}

}  // namespace cli
