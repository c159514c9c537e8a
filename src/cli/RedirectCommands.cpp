// Compressed copies for a server's download redirect, and back.
#include <sys/stat.h>

#include <iostream>

#include "cli/Commands.h"
#include "cli/Session.h"
#include "formats/redirect/RedirectFile.h"
#include "ui/TForm1.h"

namespace cli {
namespace {

void NeedFolder(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw UsageError(folder + " is not a folder");
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Each game's redirect takes its own format.
redirect::Kind KindOfGame(Session& s) {
  const int game = s.Opts().game ? *s.Opts().game : s.Form().Settings.Game;
  return game == 0 ? redirect::Kind::Uz : redirect::Kind::Uz2;
}

int64_t ModifiedAt(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_mtime) : -1;
}

}  // namespace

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
  if (target.empty()) throw UsageError("a redirect needs --to DIR; usage: redirect MAP... --to DIR");
  NeedFolder(target);
  const redirect::Kind kind = KindOfGame(s);
  const std::string folder = target.back() == '/' ? target : target + "/";
  int rc = 0;
  for (const std::string& map : args) {
    // A bare name is a map of the Maps folder; anything else a file's path.
    const std::string path = map.find('/') == std::string::npos ? s.Form().MapsFolderPath() + map : map;
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const int64_t source = ModifiedAt(path);
    const int64_t copy = ModifiedAt(folder + name + redirect::Suffix(kind));
    // A compressed copy at least as new as its file is that file already.
    if (source >= 0 && copy >= source) {
      std::cout << EscapeCell(folder + name + redirect::Suffix(kind)) << "\tup to date\n";
      continue;
    }
    std::string written, error;
    if (redirect::CompressFile(path, folder, kind, written, error)) {
      std::cout << EscapeCell(written) << '\n';
    } else {
      std::cerr << EscapeText(error) << '\n';
      rc = 1;
    }
  }
  return rc;
}

}  // namespace cli
