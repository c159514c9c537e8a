/*
 * Implements the test environment: temporary folders made with mkdtemp and removed recursively,
 * file helpers over std::filesystem and the program's files layer, a registry answering from a
 * map, and the fixture that wires a main window to these. The fixture marks the constructing
 * thread as main and routes dispatch to its own task queue. On destruction it waits for workers
 * before destroying the form, then clears the dispatcher and every file hook so none carries over
 * into later tests.
 */
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "platform/Text.h"
#include "settings/GameEnvironment.h"
#include "settings/ShippedSettings.h"
#include "ui/TForm1.h"

namespace fs = std::filesystem;

namespace {
// Deletions go to the Trash: each test process has a Trash of its own
// (the command lines it runs inherit it), never the user's.
struct TestTrash {
  std::string folder;
  TestTrash() {
    // mkdtemp replaces the trailing X's in place, hence the writable, NUL-terminated copy of the
    // template.
    std::string tmpl = (fs::temp_directory_path() / "corvane-trash-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) {
      folder = buf.data();
      // Pointing XDG_DATA_HOME at this folder moves the Trash under it; if mkdtemp fails, the
      // variable is left as it was.
      setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
  }
  ~TestTrash() {
    std::error_code ec;
    // The error_code overload keeps removal failures from throwing out of a destructor.
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
} g_testTrash;
}  // namespace

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "corvane-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  // The trailing slash lets operator/ join relative paths by plain concatenation.
  path_ = std::string(buf.data()) + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& content) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

void WriteFileWithTime(const std::string& path, const std::string& content, int64_t unixSeconds) {
  WriteFile(path, content);
  files::SetFileTime(path, unixSeconds);
}

std::string ReadFile(const std::string& path) { return files::ReadWholeFile(path); }

bool Exists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FileTree(const std::string& root) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.push_back(e.path().string().substr(root.size()) + " " + std::to_string(e.file_size()));
  std::sort(out.begin(), out.end());
  return out;
}

void FakeRegistry::InstallUT2003(const std::string& folder) { Keys[GameRegistryKey(1)] = folder; }
void FakeRegistry::InstallUT(const std::string& folder) { Keys[GameRegistryKey(0)] = folder; }

registry::Lookup FakeRegistry::ReadString(const std::string& key, const std::string& valueName) const {
  registry::Lookup r;
  for (const auto& [k, v] : Keys) {
    // Keys match without regard to case; a matching key whose value is nullopt still reports the
    // key as existing.
    if (!text::SameText(k, key)) continue;
    r.keyExists = true;
    // Only the value name "Folder" yields a value; any other name finds the key but no value.
    if (v && text::SameText(valueName, "Folder")) r.value = *v;
  }
  return r;
}

AppFixture::AppFixture() {
  mainthread::MarkMainThread();
  mainthread::SetDispatcher(&Queue);
  // Fixed month/day/year and 24-hour formats keep expected dates such as 01/02/2003 independent of
  // the machine's settings.
  dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
}

AppFixture::~AppFixture() {
  // Workers are drained first so none is still running when the form is destroyed.
  WaitForWorkers();
  form_.reset();
  mainthread::SetDispatcher(nullptr);
  files::SetFaultHook(nullptr);
  files::SetFreeSpaceHook(nullptr);
  files::SetInjectedErrno(0);
}

std::string ShippedSettingsText() { return ShippedSettingsIni(); }

void AppFixture::WriteShippedSettings() { WriteSettings(ShippedSettingsText()); }

void AppFixture::WriteSettings(const std::string& content) { WriteFile(Home / "Settings.ini", content); }

void AppFixture::MakeGameFolders() {
  for (const char* sub : {"Maps", "Cache", "Textures", "Sounds", "Music", "System", "StaticMeshes", "Animations",
                          "KarmaData", "Saves", "Prefabs", "Help"})
    fs::create_directories(Game / sub);
}

void AppFixture::PrepareGame() {
  WriteShippedSettings();
  MakeGameFolders();
  Registry.InstallUT2003(Game.Path());
}

TForm1& AppFixture::StartWithGame() {
  PrepareGame();
  return Start();
}

TForm1& AppFixture::Start(bool show) {
  // Home, Registry, Dialogs and Search must outlive the form; the destructor resets form_ before
  // any of them is destroyed.
  form_ = std::make_unique<TForm1>(Home.Path(), Registry, Dialogs, Search);
  form_->CreateSecondaryForms();
  if (show) form_->FormShow();
  return *form_;
}

void AppFixture::WaitForWorkers() { Queue.WaitForWorkers(); }
