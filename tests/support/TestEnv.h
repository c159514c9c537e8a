#pragma once
// What most tests stand on: a temporary folder, files written into it, a
// registry that names the game, and a main window built over them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/MainThread.h"
#include "platform/Registry.h"
#include "settings/GameLookup.h"
#include "support/ScriptedDialogs.h"

class TForm1;

// A temporary folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder with a trailing delimiter.
  const std::string& Path() const { return path_; }
  // Path() + relative.
  std::string operator/(const std::string& relative) const { return path_ + relative; }

 private:
  std::string path_;
};

// Writes a file (creating folders), optionally with a last-write time.
void WriteFile(const std::string& path, const std::string& content);
void WriteFileWithTime(const std::string& path, const std::string& content, int64_t unixSeconds);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// How a program or script the test ran ended, and what it printed.
struct ProcessRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out, err;
};

// The names in a folder, files and folders alike, sorted.
std::vector<std::string> FolderNames(const std::string& folder);
// Every file under a folder, by its path from there and its size ("Maps/DM-A.ut2 3"), sorted.
std::vector<std::string> FileTree(const std::string& root);

// A registry holding exactly the keys a test gives it.
class FakeRegistry : public registry::Registry {
 public:
  // key (as the program asks for it) -> "Folder" value; nullopt: no value.
  std::map<std::string, std::optional<std::string>> Keys;
  void InstallUT2003(const std::string& folder);
  void InstallUT(const std::string& folder);
  registry::Lookup ReadString(const std::string& key, const std::string& valueName) const override;
};

// A main window over a temporary program folder and game folder.
//   Home:  program folder (Settings.ini, logs)
//   Game:  game folder with Maps/ Cache/ Textures/ ... when MakeGameFolders
class AppFixture {
 public:
  AppFixture();
  ~AppFixture();
  TempDir Home, Game;
  FakeRegistry Registry;
  mainthread::TaskQueue Queue;
  ScriptedDialogs Dialogs{&Queue};
  GameSearch Search;  // what Start() hands the main window

  // Writes the shipped Settings.ini (or the given text) to the program folder.
  void WriteShippedSettings();
  void WriteSettings(const std::string& content);
  // Creates the usual sub-folders of the game folder.
  void MakeGameFolders();
  // Builds the main window (and its secondary windows) and runs FormShow.
  TForm1& Start(bool show = true);
  // The usual set-up: the shipped settings, the game's folders, and
  // Unreal Tournament 2003 registered as installed there.
  void PrepareGame();
  // PrepareGame(), then Start().
  TForm1& StartWithGame();
  TForm1& Form() { return *form_; }
  // Pumps main-thread steps until every worker has ended.
  void WaitForWorkers();

 private:
  std::unique_ptr<TForm1> form_;
};

// The text of the Settings.ini that comes with the program.
std::string ShippedSettingsText();
